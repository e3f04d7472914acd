{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sprite",
    "mesh": "glow_quad",
    "materials": [
     "LightSprite"
    ]
   }
  ],
  "name": "LightSprite"
 }
}
