{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "VoltShock", "radius": 2.5, "destroy_duration": 1.0, "destroy_after_enter": false, "effect": {"duration": 1.0}}
}
