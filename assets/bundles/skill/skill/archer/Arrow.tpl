{
 "builder": "CustomProjectile",
 "params": {
  "name": "Arrow",
  "radius": 0.2,
  "body": true,
  "trail": true,
  "effect": {
   "duration": 0.4
  }
 }
}
