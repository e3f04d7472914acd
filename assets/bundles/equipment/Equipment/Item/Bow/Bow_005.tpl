{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Bow_005_Mesh",
    "mesh": "bow_005",
    "materials": [
     "Bow_005"
    ]
   }
  ],
  "bow": {
   "draw": "Bow_005_Draw",
   "loop": "Bow_005_Loop",
   "clips": [
    {
     "name": "Bow_005_Draw",
     "length": 0.6
    },
    {
     "name": "Bow_005_Loop",
     "length": 1.0,
     "wrap": "loop"
    }
   ]
  },
  "name": "Bow_005"
 }
}
