{
  "builder": "BattleCharacter",
  "params": {
    "name": "OrcChief",
    "tag": "Enemy",
    "controller": "Animation/Goblin.json",
    "body": {
      "radius": 0.5,
      "height": 2.0
    },
    "agent": {
      "speed": 3.5,
      "radius": 0.5,
      "angular_speed": 540,
      "acceleration": 30
    },
    "super_armor": true,
    "hp": 80,
    "mp": 0,
    "power": 8
  }
}
