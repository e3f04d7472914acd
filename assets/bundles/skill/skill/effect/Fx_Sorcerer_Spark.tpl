{
  "builder": "CharacterEffect",
  "params": {"name": "Fx_Sorcerer_Spark", "effect": {"duration": 0.5}}
}
