{
  "builder": "BattleCharacter",
  "params": {
    "name": "Archer",
    "tag": "Player",
    "controller": "Animation/Archer.json",
    "overrides": [
      "Animation/Archer_A.json",
      "Animation/Archer_B.json"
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
    "model": "character/class_character/Archer.tpl"
  }
}
