{
  "builder": "BattleCharacter",
  "params": {
    "name": "DarkKnight",
    "tag": "Enemy",
    "controller": "Animation/Goblin.json",
    "body": {
      "radius": 0.45,
      "height": 2.0
    },
    "agent": {
      "speed": 4.0,
      "radius": 0.45,
      "angular_speed": 540,
      "acceleration": 30
    },
    "super_armor": true,
    "hp": 80,
    "mp": 0,
    "power": 8
  }
}
