{
  "builder": "CustomProjectile",
  "params": {"name": "FlameRush", "radius": 0.5, "body": true, "trail": true, "effect": {"duration": 0.4}}
}
