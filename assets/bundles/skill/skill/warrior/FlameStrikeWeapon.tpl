{
  "builder": "CharacterEffect",
  "params": {"name": "FlameStrikeWeapon", "effect": {"duration": 1.5}}
}
