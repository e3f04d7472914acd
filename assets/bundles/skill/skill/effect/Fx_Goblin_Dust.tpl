{
  "builder": "CharacterEffect",
  "params": {"name": "Fx_Goblin_Dust"}
}
