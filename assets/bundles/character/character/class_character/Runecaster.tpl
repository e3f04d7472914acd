{
 "builder": "ClassModel",
 "params": {
  "model": {
   "name": "Runecaster",
   "bones": [
    {
     "name": "Bip01",
     "position": [
      0,
      1,
      0
     ]
    },
    {
     "name": "Pelvis",
     "parent": "Bip01",
     "position": [
      0,
      0,
      0
     ]
    },
    {
     "name": "L_Thigh",
     "parent": "Pelvis",
     "position": [
      0.1,
      -0.1,
      0
     ]
    },
    {
     "name": "L_Calf",
     "parent": "L_Thigh",
     "position": [
      0,
      -0.4,
      0
     ]
    },
    {
     "name": "L_Foot",
     "parent": "L_Calf",
     "position": [
      0,
      -0.4,
      0
     ]
    },
    {
     "name": "R_Thigh",
     "parent": "Pelvis",
     "position": [
      -0.1,
      -0.1,
      0
     ]
    },
    {
     "name": "R_Calf",
     "parent": "R_Thigh",
     "position": [
      0,
      -0.4,
      0
     ]
    },
    {
     "name": "R_Foot",
     "parent": "R_Calf",
     "position": [
      0,
      -0.4,
      0
     ]
    },
    {
     "name": "Spine",
     "parent": "Bip01",
     "position": [
      0,
      0.2,
      0
     ]
    },
    {
     "name": "Spine1",
     "parent": "Spine",
     "position": [
      0,
      0.2,
      0
     ]
    },
    {
     "name": "Neck",
     "parent": "Spine1",
     "position": [
      0,
      0.2,
      0
     ]
    },
    {
     "name": "Head_Bone",
     "parent": "Neck",
     "position": [
      0,
      0.1,
      0
     ]
    },
    {
     "name": "L_Clavicle",
     "parent": "Spine1",
     "position": [
      0.15,
      0.15,
      0
     ]
    },
    {
     "name": "L_UpperArm",
     "parent": "L_Clavicle",
     "position": [
      0.1,
      0,
      0
     ]
    },
    {
     "name": "L_Forearm",
     "parent": "L_UpperArm",
     "position": [
      0.25,
      0,
      0
     ]
    },
    {
     "name": "L_Hand",
     "parent": "L_Forearm",
     "position": [
      0.25,
      0,
      0
     ]
    },
    {
     "name": "R_Clavicle",
     "parent": "Spine1",
     "position": [
      -0.15,
      0.15,
      0
     ]
    },
    {
     "name": "R_UpperArm",
     "parent": "R_Clavicle",
     "position": [
      -0.1,
      0,
      0
     ]
    },
    {
     "name": "R_Forearm",
     "parent": "R_UpperArm",
     "position": [
      -0.25,
      0,
      0
     ]
    },
    {
     "name": "R_Hand",
     "parent": "R_Forearm",
     "position": [
      -0.25,
      0,
      0
     ]
    }
   ],
   "sockets": [
    {
     "name": "WEAPON_L",
     "bone": "L_Hand",
     "position": [
      0,
      0,
      0.05
     ],
     "rotation": [
      0,
      0,
      0
     ]
    },
    {
     "name": "WEAPON_R",
     "bone": "R_Hand",
     "position": [
      0,
      0,
      0.05
     ],
     "rotation": [
      0,
      0,
      0
     ]
    },
    {
     "name": "WING",
     "bone": "Spine1",
     "position": [
      0,
      0,
      -0.15
     ],
     "rotation": [
      0,
      0,
      0
     ]
    },
    {
     "name": "HELPER",
     "bone": "Head_Bone",
     "position": [
      0.3,
      0.4,
      0
     ],
     "rotation": [
      0,
      0,
      0
     ]
    },
    {
     "name": "TEMP01",
     "bone": "Spine1",
     "position": [
      0,
      0.1,
      -0.2
     ],
     "rotation": [
      0,
      0,
      45
     ]
    },
    {
     "name": "SHIELD",
     "bone": "L_Forearm",
     "position": [
      0,
      0,
      0.05
     ],
     "rotation": [
      0,
      90,
      0
     ]
    }
   ],
   "parts": [
    {
     "name": "Runecaster_Head",
     "tag": "Head",
     "mesh": "runecaster_head",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "Neck",
      "Head_Bone"
     ],
     "root_bone": "Head_Bone"
    },
    {
     "name": "Runecaster_Helm",
     "tag": "Helm",
     "mesh": "runecaster_helm",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "Head_Bone"
     ],
     "root_bone": "Head_Bone"
    },
    {
     "name": "Runecaster_Armor",
     "tag": "Armor",
     "mesh": "runecaster_armor",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "Bip01",
      "Spine",
      "Spine1",
      "L_Clavicle",
      "R_Clavicle",
      "L_UpperArm",
      "R_UpperArm"
     ],
     "root_bone": "Spine"
    },
    {
     "name": "Runecaster_Pant",
     "tag": "Pant",
     "mesh": "runecaster_pant",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "Pelvis",
      "L_Thigh",
      "R_Thigh",
      "L_Calf",
      "R_Calf"
     ],
     "root_bone": "Pelvis"
    },
    {
     "name": "Runecaster_Gloves",
     "tag": "Gloves",
     "mesh": "runecaster_gloves",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "L_Forearm",
      "L_Hand",
      "R_Forearm",
      "R_Hand"
     ],
     "root_bone": "Spine1"
    },
    {
     "name": "Runecaster_Boots",
     "tag": "Boots",
     "mesh": "runecaster_boots",
     "materials": [
      "Runecaster_Body"
     ],
     "bones": [
      "L_Calf",
      "L_Foot",
      "R_Calf",
      "R_Foot"
     ],
     "root_bone": "Pelvis"
    }
   ]
  },
  "equipment": {
   "heads": [
    "Equipment/Default/Runecaster_Head"
   ],
   "armors": [
    "Equipment/Default/Runecaster_Armor"
   ],
   "boots": [
    "Equipment/Default/Runecaster_Boots"
   ],
   "gloves": [
    "Equipment/Default/Runecaster_Gloves"
   ],
   "helms": [
    "Equipment/Default/Runecaster_Helm"
   ],
   "pants": [
    "Equipment/Default/Runecaster_Pant"
   ],
   "weapons": [],
   "sockets": [
    "WEAPON_L",
    "WEAPON_R",
    "WING",
    "HELPER",
    "TEMP01",
    "SHIELD",
    "",
    ""
   ]
  },
  "meshes": [
   {
    "name": "Hair",
    "parent": "Head_Bone",
    "mesh": "runecaster_hair",
    "materials": [
     "Runecaster_Hair"
    ]
   }
  ],
  "lights": {
   "sprite": "Equipment/Effect/LightSprite",
   "nodes": [
    {
     "node": "L_Hand",
     "color": [
      0.2,
      0.6,
      1.0,
      1.0
     ],
     "blinkRandomRange": 0.15,
     "blinkRate": 0.1
    },
    {
     "node": "R_Hand",
     "color": [
      0.2,
      0.6,
      1.0,
      1.0
     ],
     "blinkRandomRange": 0.15,
     "blinkRate": 0.1
    }
   ]
  }
 }
}
