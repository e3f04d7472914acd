{
  "builder": "LightningStorm",
  "params": {"name": "LightningStorm", "radius": 0.5, "body": true, "effect": {"duration": 0.4}}
}
