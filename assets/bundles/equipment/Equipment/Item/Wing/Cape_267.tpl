{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Cape_267",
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
     "name": "Cape_267",
     "mesh": "cape_267",
     "materials": [
      "Cape_267"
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
   "Cape_267"
  ],
  "inactive": [
   "Cape_267"
  ],
  "name": "Cape_267"
 }
}
