{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Effect",
    "mesh": "effect_quad",
    "materials": [
     "Glow_Sword_054"
    ]
   }
  ],
  "particles": [
   "Effect"
  ],
  "name": "Glow_Sword_054"
 }
}
