#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class Object;
class SkinnedMeshRenderer;
struct Mesh;

// The skeleton of a model, on the model's root object: the bones are the objects below it (a
// hierarchy of named objects), sockets are named objects among them that attachments hang on.
// Skinned parts are bound to bones by name, so a part made for another model of the same skeleton
// can be moved onto this one. Misses (a bone or socket the model does not have) go to the
// animation log and leave an empty bone entry.
class Skeleton : public Cloneable<Skeleton> {
public:
    // The first object of that name: `root` itself, then its children in order, each child's
    // subtree before the next child (inactive objects included); nullptr when none.
    static Object* FindByName(Object& root, std::string_view name);

    // A bone or socket of this model by name.
    Object* Bone(std::string_view name) const;

    // Makes `target` show what `source` shows (its mesh and shared materials) on this skeleton: each
    // of the source's bones is replaced by the bone of the same name here, the root bone too.
    // Returns the number of bones not found.
    int Rebind(SkinnedMeshRenderer& target, const SkinnedMeshRenderer& source);
    // Binds `target` to this skeleton by the mesh's own bone names (and the root bone by name).
    int Bind(SkinnedMeshRenderer& target, std::shared_ptr<const Mesh> mesh, const std::string& root_bone);
    // A new part object `name` under the model's root, showing `source` on this skeleton (with the
    // local placement of the source's object).
    SkinnedMeshRenderer* AddPart(const SkinnedMeshRenderer& source, std::string name);
    // Hangs `item` on the socket: its child, at its origin, rotation and scale kept. False (and
    // a logged miss) for an unknown socket.
    bool Attach(Object& item, std::string_view socket);

    // A copied model binds its parts to its own bones (a copy's bone handles still name the
    // original's bones).
    void OnCreate() override;

private:
    int RebindBones(SkinnedMeshRenderer& target, const std::vector<std::string>& names,
                    const std::string& root_name, const Mesh* mesh);
    bool Owns(const Object* bone) const;
};

}  // namespace engine
