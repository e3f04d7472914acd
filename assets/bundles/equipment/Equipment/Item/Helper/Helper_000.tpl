{
 "builder": "ItemModel",
 "params": {
  "meshes": [
   {
    "name": "Helper_000_Mesh",
    "mesh": "helper_000",
    "materials": [
     "Helper_000"
    ]
   }
  ],
  "name": "Helper_000"
 }
}
