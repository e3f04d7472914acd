{
  "builder": "RuinationStrike",
  "params": {"name": "RuinationStrike", "radius": 1.5, "effect": {"duration": 0.8}, "dist_value": 2,
             "line": {"name": "RuinationLine", "effect": {"duration": 0.6}, "parts": [{"name": "Beam", "duration": 0.6}]}}
}
