{
  "builder": "CharacterEffect",
  "params": {"name": "Fx_Sorcerer_Cast", "effect": {"duration": 1.0}}
}
