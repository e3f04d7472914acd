{
  "builder": "HitEffect",
  "params": {"name": "Hit_Blunt", "duration": 0.5}
}
