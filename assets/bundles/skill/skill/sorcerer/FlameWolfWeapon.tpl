{
  "builder": "CharacterEffect",
  "params": {"name": "FlameWolfWeapon", "effect": {"duration": 1.0}}
}
