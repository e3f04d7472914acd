{
  "builder": "ChainLightning",
  "params": {"name": "ChainLightningBolt", "texture": "Lightning", "light": true}
}
