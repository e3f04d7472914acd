{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Effect",
    "mesh": "effect_quad",
    "materials": [
     "Aura_Wing_037"
    ]
   }
  ],
  "particles": [
   "Effect"
  ],
  "name": "Aura_Wing_037"
 }
}
