{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_031_Mesh",
    "mesh": "staff_031",
    "materials": [
     "Staff_031"
    ]
   }
  ],
  "name": "Staff_031"
 }
}
