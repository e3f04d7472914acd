{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_042_Mesh",
    "mesh": "sword_042",
    "materials": [
     "Sword_042"
    ]
   }
  ],
  "name": "Sword_042"
 }
}
