{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Bow_005_Mesh",
    "mesh": "bow_005",
    "materials": [
     "Bow_005"
    ]
   }
  ],
  "name": "Bow_005"
 }
}
