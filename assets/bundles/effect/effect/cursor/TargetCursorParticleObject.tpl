{
  "builder": "TargetCursorParticle",
  "params": {"name": "TargetCursorParticleObject", "duration": 3.0, "arrow": false}
}
