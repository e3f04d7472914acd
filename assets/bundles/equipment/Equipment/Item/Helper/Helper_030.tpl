{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Helper_030_Mesh",
    "mesh": "helper_030",
    "materials": [
     "Helper_030"
    ]
   }
  ],
  "name": "Helper_030"
 }
}
