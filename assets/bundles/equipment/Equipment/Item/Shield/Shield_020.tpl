{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Shield_020_Mesh",
    "mesh": "shield_020",
    "materials": [
     "Shield_020"
    ]
   }
  ],
  "name": "Shield_020"
 }
}
