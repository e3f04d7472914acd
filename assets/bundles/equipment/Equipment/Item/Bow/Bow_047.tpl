{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Bow_047_Mesh",
    "mesh": "bow_047",
    "materials": [
     "Bow_047"
    ]
   }
  ],
  "name": "Bow_047"
 }
}
