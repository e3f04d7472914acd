{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_000_Mesh",
    "mesh": "staff_000",
    "materials": [
     "Staff_000"
    ]
   }
  ],
  "name": "Staff_000"
 }
}
