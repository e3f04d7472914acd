#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/expected.h"

namespace engine {

class Object;
class World;
struct Material;
struct Mesh;

// A model asset: a skeleton of named bones, sockets on bones, and skinned parts bound to the bones
// by name. Meshes and materials are made once and shared by every model made from the template.
//   {"name": "Warrior",
//    "bones": [{"name": "Bip01", "position": [0, 1, 0], "rotation": [0, 90, 0]},
//              {"name": "Spine", "parent": "Bip01"}],
//    "sockets": [{"name": "WEAPON_R", "bone": "Spine", "position": [0, 0, 0.1]}],
//    "parts": [{"name": "Body", "tag": "Armor", "mesh": "armor_01", "materials": ["Chara"],
//               "bones": ["Bip01", "Spine"], "root_bone": "Bip01"}]}
// A bone's parent is given before it ("parent" left out: under the model root). A part bone or
// root bone that the skeleton does not have is a logged miss and an empty entry.
class ModelTemplate {
public:
    static Expected<std::shared_ptr<const ModelTemplate>> FromJson(const nlohmann::json& data);

    const std::string& name() const { return name_; }
    // A new model object (with a Skeleton on its root) below `parent`.
    Object* Instantiate(World& world, Object* parent = nullptr) const;

private:
    struct Node {
        std::string name;
        std::string parent;
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
    };
    struct Part {
        std::string name;
        std::string tag;
        std::shared_ptr<const Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
        std::string root_bone;
    };
    std::string name_;
    std::vector<Node> bones_;
    std::vector<Node> sockets_;
    std::vector<Part> parts_;
};

}  // namespace engine
