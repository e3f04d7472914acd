{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Wing_002",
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
     "name": "Wing_002",
     "mesh": "wing_002",
     "materials": [
      "Wing_002"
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
  "name": "Wing_002"
 }
}
