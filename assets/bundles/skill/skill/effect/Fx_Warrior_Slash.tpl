{
  "builder": "CharacterEffect",
  "params": {"name": "Fx_Warrior_Slash", "effect": {"duration": 0.6}, "parts": [{"name": "Arc", "duration": 0.6}], "scale_particles": true}
}
