#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Object;
class TemplateRegistry;
class World;
}  // namespace engine

namespace quor {

// The object templates of the dressing's content, built from the JSON parameters of their
// template assets (bundles "character" and "equipment"):
//
// "ClassModel": a class model: a skeleton with sockets and default parts, dressed by its
// SwitchEquipment, optionally with item lights, a physics body and a navigation agent.
//   {"model": {model: bones, sockets, parts},
//    "equipment": {"heads": [paths], "armors", "boots", "gloves", "helms", "pants", "weapons",
//                  "sockets": [8 socket names by attach slot, "" for none]},
//    "lights": {"sprite": path, "nodes": [{"node": name, "color": [r, g, b, a],
//               "blinkRandomRange": 0.1, "blinkRate": 0.1}]},
//    "rigidbody": true, "agent": true}
//
// "ItemModel": an item's model (an armour's skinned parts on a skeleton of the same bone names,
// a weapon's meshes, a wing, an effect), with its extra attachments and part switches.
//   {"model": {model} | "name": root name, "rotation": [x, y, z],
//    "meshes": [{"name", "parent": node name, "mesh", "materials": [names], "position", "rotation"}],
//    "cloth": [node names], "particles": [node names], "inactive": [node names],
//    "attach": [{"type": "ALWAYS" | "FORCE", "value": level, "template": path, "socket": path}],
//    "switches": [{"on": bool, "parts": path}],
//    "bow": {"draw": clip name, "loop": clip name, "clips": [clip data, as ClipPlayer::LoadClips]}}
//   (a bow: a clip player with its clips and the bow's draw animation, `bow`, on the root)
//
// Meshes and materials are made once per template and shared by every object made from it. A
// malformed template builds nothing (and is logged).
struct EquipmentTemplates {
    static constexpr const char* kClassModel = "ClassModel";
    static constexpr const char* kItemModel = "ItemModel";

    static void Register(engine::TemplateRegistry& templates);
    // Registers the builders in the world's registry when they are not there yet.
    static void EnsureRegistered(engine::World& world);

    static engine::Object* BuildClassModel(engine::World& world, const nlohmann::json& params);
    static engine::Object* BuildItemModel(engine::World& world, const nlohmann::json& params);
};

}  // namespace quor
