{
  "builder": "ChainLightning",
  "params": {"name": "PlasmaLink", "texture": "Lightning"}
}
