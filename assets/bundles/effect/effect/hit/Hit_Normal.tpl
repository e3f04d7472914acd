{
  "builder": "HitEffect",
  "params": {"name": "Hit_Normal", "duration": 0.5}
}
