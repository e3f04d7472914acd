{
  "builder": "PassiveObjectAttackArea",
  "params": {"name": "IceArrow", "radius": 0.4, "destroy_after_enter": true, "destroy_duration": 3.0,
             "projectile": {"moving": true, "speed": 8.0}, "effect": {"duration": 3.0}}
}
