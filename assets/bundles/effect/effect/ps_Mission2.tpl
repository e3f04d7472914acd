{
  "builder": "HitEffect",
  "params": {"name": "ps_Mission2", "duration": 1.5}
}
