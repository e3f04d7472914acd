{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Cape_266",
   "bones": [
    {
     "name": "Wing_Root",
     "position": [
      0,
      0,
      0
     ]
    },
    {
     "name": "Wing_L",
     "parent": "Wing_Root",
     "position": [
      0.3,
      0,
      0
     ]
    },
    {
     "name": "Wing_R",
     "parent": "Wing_Root",
     "position": [
      -0.3,
      0,
      0
     ]
    }
   ],
   "parts": [
    {
     "name": "Cape_266",
     "mesh": "cape_266",
     "materials": [
      "Cape_266"
     ],
     "bones": [
      "Wing_Root",
      "Wing_L",
      "Wing_R"
     ],
     "root_bone": "Wing_Root"
    }
   ]
  },
  "cloth": [
   "Cape_266"
  ],
  "inactive": [
   "Cape_266"
  ],
  "name": "Cape_266"
 }
}
