{
  "builder": "GMFireBall",
  "params": {"name": "OldFireBall", "speed": 0.3, "renderer": true, "effect": {"duration": 0.5}}
}
