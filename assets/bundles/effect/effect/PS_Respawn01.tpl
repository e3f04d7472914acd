{
  "builder": "ParticleEffect",
  "params": {"name": "PS_Respawn01", "duration": 2, "loop": false, "lifetime": 1, "size": 1.5}
}
