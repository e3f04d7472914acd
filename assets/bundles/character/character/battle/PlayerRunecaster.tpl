{
  "builder": "BattleCharacter",
  "params": {
    "name": "Runecaster",
    "tag": "Player",
    "controller": "Animation/Runecaster.json",
    "overrides": [
      "Animation/Runecaster_A.json",
      "Animation/Runecaster_B.json"
    ],
    "body": {
      "radius": 0.4,
      "height": 1.8
    },
    "agent": {
      "speed": 5,
      "radius": 0.4,
      "angular_speed": 720,
      "acceleration": 40
    },
    "sensing": "character/etc/SenceAreaCollider.tpl",
    "super_armor": false,
    "hp": 100,
    "mp": 100,
    "power": 10,
    "model": "character/class_character/Runecaster.tpl"
  }
}
