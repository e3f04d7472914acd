{
  "builder": "CustomProjectile",
  "params": {"name": "ScatterShot", "radius": 0.2, "body": true, "effect": {"duration": 0.3}, "sensing": {"radius": 2, "check_time": 0.5}}
}
