{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_019_Mesh",
    "mesh": "sword_019",
    "materials": [
     "Sword_019"
    ]
   }
  ],
  "name": "Sword_019"
 }
}
