{
  "builder": "BattleCharacter",
  "params": {
    "name": "Skeleton",
    "tag": "Enemy",
    "controller": "Animation/Goblin.json",
    "body": {
      "radius": 0.35,
      "height": 1.7
    },
    "agent": {
      "speed": 3.5,
      "radius": 0.35,
      "angular_speed": 540,
      "acceleration": 30
    },
    "super_armor": false,
    "hp": 80,
    "mp": 0,
    "power": 8
  }
}
