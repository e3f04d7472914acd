{
  "builder": "BattleCharacter",
  "params": {
    "name": "StoneGolem",
    "tag": "Enemy",
    "controller": "Animation/Goblin.json",
    "body": {
      "radius": 0.6,
      "height": 2.4
    },
    "agent": {
      "speed": 2.5,
      "radius": 0.6,
      "angular_speed": 540,
      "acceleration": 30
    },
    "super_armor": true,
    "hp": 80,
    "mp": 0,
    "power": 8
  }
}
