{
  "builder": "CustomProjectile",
  "params": {"name": "ReturningBlade", "radius": 0.5, "body": true, "trail": true, "effect": {"duration": 0.3}}
}
