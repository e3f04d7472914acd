{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_022_Mesh",
    "mesh": "sword_022",
    "materials": [
     "Sword_022"
    ]
   }
  ],
  "name": "Sword_022"
 }
}
