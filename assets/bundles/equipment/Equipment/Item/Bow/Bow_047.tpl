{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Bow_047_Mesh",
    "mesh": "bow_047",
    "materials": [
     "Bow_047"
    ]
   }
  ],
  "bow": {
   "draw": "Bow_047_Draw",
   "loop": "Bow_047_Loop",
   "clips": [
    {
     "name": "Bow_047_Draw",
     "length": 0.6
    },
    {
     "name": "Bow_047_Loop",
     "length": 1.0,
     "wrap": "loop"
    }
   ]
  },
  "name": "Bow_047"
 }
}
