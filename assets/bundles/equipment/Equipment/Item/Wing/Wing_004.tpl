{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Wing_004",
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
     "name": "Wing_004",
     "mesh": "wing_004",
     "materials": [
      "Wing_004"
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
  "name": "Wing_004"
 }
}
