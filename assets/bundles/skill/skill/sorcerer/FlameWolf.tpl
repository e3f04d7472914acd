{
  "builder": "FlameWolf",
  "params": {"name": "FlameWolf", "radius": 0.5, "body": true, "effect": {"duration": 0.5}}
}
