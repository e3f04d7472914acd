{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "SmashStrike", "radius": 1.0, "destroy_after_enter": false, "effect": {"duration": 0.4}}
}
