{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_041_Mesh",
    "mesh": "staff_041",
    "materials": [
     "Staff_041"
    ]
   }
  ],
  "name": "Staff_041"
 }
}
