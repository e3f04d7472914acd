{
  "builder": "CustomProjectile",
  "params": {"name": "SoulSeeker", "radius": 0.3, "body": true, "trail": true, "effect": {"duration": 0.6}}
}
