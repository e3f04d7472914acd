{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "PlasmaVanish", "radius": 0.1, "duration_time": 0, "effect": {"duration": 0.3}}
}
