{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_013_Mesh",
    "mesh": "sword_013",
    "materials": [
     "Sword_013"
    ]
   }
  ],
  "name": "Sword_013"
 }
}
