{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_005_Mesh",
    "mesh": "staff_005",
    "materials": [
     "Staff_005"
    ]
   }
  ],
  "name": "Staff_005"
 }
}
