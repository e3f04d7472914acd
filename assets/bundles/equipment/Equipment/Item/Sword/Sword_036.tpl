{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_036_Mesh",
    "mesh": "sword_036",
    "materials": [
     "Sword_036"
    ]
   }
  ],
  "name": "Sword_036"
 }
}
