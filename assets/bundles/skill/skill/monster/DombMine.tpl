{
  "builder": "Dombmine",
  "params": {"name": "DombMine", "effect": {"duration": 2.0}}
}
