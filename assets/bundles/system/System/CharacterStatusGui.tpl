{
  "builder": "CharacterStatusGui",
  "params": {"keepLines": 20}
}
