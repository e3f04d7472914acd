{
  "builder": "CustomProjectile",
  "params": {"name": "FireBall", "radius": 0.3, "body": true, "trail": true, "effect": {"duration": 0.5}}
}
