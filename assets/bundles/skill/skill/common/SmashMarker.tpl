{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "SmashMarker", "radius": 1.0, "destroy_after_enter": false, "effect": {"duration": 1.0}}
}
