{
  "builder": "GMGhostSeeker",
  "params": {"name": "GhostSeeker", "speed": 0.3, "turning_factor": 0.1, "renderer": true, "trail": true,
             "effect": {"duration": 0.5}}
}
