{
  "builder": "HitEffect",
  "params": {"name": "SummonEffect", "duration": 1.0}
}
