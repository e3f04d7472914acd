{
  "builder": "CustomProjectile",
  "params": {"name": "BatSwarm", "radius": 0.4, "body": true, "effect": {"duration": 0.4}}
}
