{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_010_Mesh",
    "mesh": "staff_010",
    "materials": [
     "Staff_010"
    ]
   }
  ],
  "name": "Staff_010"
 }
}
