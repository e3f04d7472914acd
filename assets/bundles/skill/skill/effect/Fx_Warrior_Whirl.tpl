{
  "builder": "CharacterEffect",
  "params": {"name": "Fx_Warrior_Whirl", "effect": {"duration": 1.2}, "scale_particles": true}
}
