{
  "builder": "CustomProjectile",
  "params": {"name": "ArcBolt", "radius": 0.25, "body": true, "trail": true, "effect": {"duration": 0.3}}
}
