{
  "builder": "FierceAttackEffect",
  "params": {"name": "FierceAttack", "animator": true, "tails": 2,
             "clips": {"Skill_FierceAttack01": 0.4, "Skill_FierceAttack02": 0.4, "Skill_FierceAttack03": 0.5},
             "sensing": {"radius": 4, "check_time": 0.02}, "collider_radius": 0.3}
}
