{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Staff_035_Mesh",
    "mesh": "staff_035",
    "materials": [
     "Staff_035"
    ]
   }
  ],
  "name": "Staff_035"
 }
}
