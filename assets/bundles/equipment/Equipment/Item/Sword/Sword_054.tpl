{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Sword_054_Mesh",
    "mesh": "sword_054",
    "materials": [
     "Sword_054"
    ]
   }
  ],
  "attach": [
   {
    "type": "FORCE",
    "value": 9,
    "template": "Equipment/Effect/Glow_Sword_054",
    "socket": "Bip01/Spine/Spine1/R_Clavicle/R_UpperArm/R_Forearm/R_Hand/WEAPON_R"
   }
  ],
  "name": "Sword_054"
 }
}
