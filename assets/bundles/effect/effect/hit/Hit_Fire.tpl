{
  "builder": "HitEffect",
  "params": {"name": "Hit_Fire", "duration": 0.6}
}
