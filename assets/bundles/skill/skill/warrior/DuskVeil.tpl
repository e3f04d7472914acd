{
  "builder": "DuskVeil",
  "params": {"name": "DuskVeil", "radius": 0.8, "life": 0.6, "destroy_after_enter": false}
}
