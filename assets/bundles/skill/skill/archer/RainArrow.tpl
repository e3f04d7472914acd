{
 "builder": "CustomProjectile",
 "params": {
  "name": "RainArrow",
  "radius": 0.4,
  "body": true,
  "trail": true,
  "effect": {
   "duration": 0.4
  }
 }
}
