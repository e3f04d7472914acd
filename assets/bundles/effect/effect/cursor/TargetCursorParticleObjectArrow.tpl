{
  "builder": "TargetCursorParticle",
  "params": {"name": "TargetCursorParticleObjectArrow", "duration": 3.0, "arrow": true}
}
