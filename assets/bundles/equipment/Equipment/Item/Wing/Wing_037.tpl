{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Wing_037",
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
     "name": "Wing_037",
     "mesh": "wing_037",
     "materials": [
      "Wing_037"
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
  "attach": [
   {
    "type": "ALWAYS",
    "template": "Equipment/Effect/Aura_Wing_037",
    "socket": "Bip01/Spine/Spine1/WING"
   }
  ],
  "name": "Wing_037"
 }
}
