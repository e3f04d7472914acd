{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Effect",
    "mesh": "effect_quad",
    "materials": [
     "Aura_Staff_051"
    ]
   }
  ],
  "particles": [
   "Effect"
  ],
  "name": "Aura_Staff_051"
 }
}
