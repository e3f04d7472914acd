{
  "builder": "ParticleEffect",
  "params": {"name": "Hit_Arrow", "duration": 0.5, "loop": false, "lifetime": 0.4, "size": 1}
}
