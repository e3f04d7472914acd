{
  "builder": "HitEffect",
  "params": {"name": "Hit_Slash", "duration": 0.4}
}
