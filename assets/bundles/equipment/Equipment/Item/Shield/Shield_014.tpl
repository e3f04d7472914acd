{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Shield_014_Mesh",
    "mesh": "shield_014",
    "materials": [
     "Shield_014"
    ]
   }
  ],
  "name": "Shield_014"
 }
}
