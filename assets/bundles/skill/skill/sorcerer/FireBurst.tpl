{
  "builder": "GMFireBurst",
  "params": {"name": "FireBurst", "speed": 0.3, "turning_factor": 0.1, "renderer": true, "effect": {"duration": 0.5}}
}
