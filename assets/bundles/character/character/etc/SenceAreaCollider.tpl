{
  "builder": "SenceAreaCollider",
  "params": {"radius": 5, "check_time": 0.5}
}
