{
  "builder": "HitEffect",
  "params": {"name": "Hit_Arrow", "duration": 0.3}
}
