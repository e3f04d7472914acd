{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_012_Mesh",
    "mesh": "staff_012",
    "materials": [
     "Staff_012"
    ]
   }
  ],
  "name": "Staff_012"
 }
}
