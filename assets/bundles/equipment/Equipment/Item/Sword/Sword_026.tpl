{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_026_Mesh",
    "mesh": "sword_026",
    "materials": [
     "Sword_026"
    ]
   }
  ],
  "name": "Sword_026"
 }
}
