{
  "builder": "HitEffect",
  "params": {"name": "PS_Respawn02", "duration": 2}
}
