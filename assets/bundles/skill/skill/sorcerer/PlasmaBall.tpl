{
  "builder": "PlasmaBall",
  "params": {"name": "PlasmaBall", "radius": 0.4, "body": true, "trail": true, "effect": {"duration": 0.5}, "sensing": {"radius": 3, "check_time": 0.2}}
}
