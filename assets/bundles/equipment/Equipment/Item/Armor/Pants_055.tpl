{
 "builder": "ItemModel",
 "params": {
  "model": {
   "name": "Pants_055",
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
   "parts": [
    {
     "name": "Pants_055",
     "mesh": "pants_055",
     "materials": [
      "Pants_055"
     ],
     "bones": [
      "Pelvis",
      "L_Thigh",
      "R_Thigh",
      "L_Calf",
      "R_Calf"
     ],
     "root_bone": "Pelvis"
    }
   ]
  },
  "name": "Pants_055"
 }
}
