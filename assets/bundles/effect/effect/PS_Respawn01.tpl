{
  "builder": "HitEffect",
  "params": {"name": "PS_Respawn01", "duration": 2}
}
