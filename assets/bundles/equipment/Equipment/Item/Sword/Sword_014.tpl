{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_014_Mesh",
    "mesh": "sword_014",
    "materials": [
     "Sword_014"
    ]
   }
  ],
  "name": "Sword_014"
 }
}
