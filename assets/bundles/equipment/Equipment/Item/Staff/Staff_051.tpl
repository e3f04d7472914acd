{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_051_Mesh",
    "mesh": "staff_051",
    "materials": [
     "Staff_051"
    ]
   }
  ],
  "attach": [
   {
    "type": "ALWAYS",
    "template": "Equipment/Effect/Aura_Staff_051",
    "socket": "Bip01/Spine/Spine1/R_Clavicle/R_UpperArm/R_Forearm/R_Hand/WEAPON_R"
   }
  ],
  "name": "Staff_051"
 }
}
