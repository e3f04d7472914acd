{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "DombMineBlast", "radius": 2.0, "destroy_after_enter": false, "effect": {"duration": 1.0}}
}
