{
 "builder": "CustomProjectile",
 "params": {
  "name": "RuneBolt",
  "radius": 0.3,
  "body": true,
  "trail": true,
  "effect": {
   "duration": 0.5
  }
 }
}
