{
  "builder": "GMFireBall",
  "params": {"name": "FlameBolt", "speed": 0.3, "renderer": true, "effect": {"duration": 0.5}}
}
