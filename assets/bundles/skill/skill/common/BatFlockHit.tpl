{
  "builder": "GMBatflockHitObj",
  "params": {"name": "BatFlockHit", "radius": 0.6, "duration_time": 0, "destroy_duration": 8.0}
}
