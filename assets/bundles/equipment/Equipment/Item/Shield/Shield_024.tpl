{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Shield_024_Mesh",
    "mesh": "shield_024",
    "materials": [
     "Shield_024"
    ]
   }
  ],
  "name": "Shield_024"
 }
}
