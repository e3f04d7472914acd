{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "FireExplosion", "radius": 1.5, "duration_time": 0.5, "effect": {"duration": 0.5}}
}
