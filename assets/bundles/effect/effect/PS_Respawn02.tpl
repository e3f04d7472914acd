{
  "builder": "ParticleEffect",
  "params": {"name": "PS_Respawn02", "duration": 2, "loop": false, "lifetime": 1.5, "size": 2}
}
