/*
 * Binds skinned parts to the objects of one model by name. Rebind and Bind differ only in where
 * the bone names and mesh come from; both set the target's mesh first and then hand over to
 * RebindBones, which looks up each name below this component's object. AddPart builds a new object
 * and runs Rebind on it, while OnCreate repairs parts whose bones lie outside this model. Failed
 * lookups are logged and counted, and do not stop the work.
 */
#include "engine/skeleton.h"

#include "engine/anim_log.h"
#include "engine/animation_system.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace engine {

Object* Skeleton::FindByName(Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (Object* c : root.Children())
        if (Object* found = FindByName(*c, name)) return found;
    return nullptr;
}

Object* Skeleton::Bone(std::string_view name) const { return FindByName(object(), name); }

bool Skeleton::Owns(const Object* bone) const { return bone && bone->IsChildOf(&object()); }

// Returns the misses, the root bone included: with names {"hip", "hand"} where "hand" is unknown,
// and an unknown root, the result is 2.
int Skeleton::RebindBones(SkinnedMeshRenderer& target, const std::vector<std::string>& names,
                          const std::string& root_name, const Mesh* mesh) {
    std::vector<Ref<Object>> bones;
    bones.reserve(names.size());
    int missing = 0;
    AnimLog& log = Animation(world()).log();
    const std::string mesh_name = mesh ? mesh->name : std::string();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        // An empty name falls back to the mesh's own name for the same index, if it has one.
        if (name.empty() && mesh && i < mesh->bone_names.size()) name = mesh->bone_names[i];
        Object* bone = name.empty() ? nullptr : Bone(name);
        if (!bone) {
            ++missing;
            log.Miss("Skeleton " + object().Path() + ": bone \"" + name + "\" of mesh \"" + mesh_name +
                     "\" not found");
        }
        // A miss still adds its null entry, because a bone's index must stay in step with the
        // names.
        bones.emplace_back(bone);
    }
    target.SetBones(std::move(bones));
    Object* root = nullptr;
    if (!root_name.empty()) {
        root = Bone(root_name);
        if (!root) {
            ++missing;
            log.Miss("Skeleton " + object().Path() + ": root bone \"" + root_name + "\" of mesh \"" +
                     mesh_name + "\" not found");
        }
    }
    // An empty or unknown root name clears the target's root bone.
    target.SetRootBone(root);
    return missing;
}

int Skeleton::Rebind(SkinnedMeshRenderer& target, const SkinnedMeshRenderer& source) {
    const auto names = source.BoneNames();
    // Everything is read from the source before the target is written, so the two may be the same
    // renderer.
    const std::string root_name = source.rootBone() ? source.rootBone()->name() : std::string();
    std::shared_ptr<const Mesh> mesh = source.sharedMesh();
    std::vector<std::shared_ptr<Material>> mats;
    for (std::size_t i = 0; i < source.MaterialCount(); ++i) mats.push_back(source.SharedMaterial(i));
    target.SetSharedMesh(mesh);
    target.SetSharedMaterials(std::move(mats));
    return RebindBones(target, names, root_name, mesh.get());
}

int Skeleton::Bind(SkinnedMeshRenderer& target, std::shared_ptr<const Mesh> mesh,
                   const std::string& root_bone) {
    std::vector<std::string> names = mesh ? mesh->bone_names : std::vector<std::string>();
    // Taken before the move below, which leaves `mesh` empty.
    const Mesh* m = mesh.get();
    target.SetSharedMesh(std::move(mesh));
    return RebindBones(target, names, root_bone, m);
}

SkinnedMeshRenderer* Skeleton::AddPart(const SkinnedMeshRenderer& source, std::string name) {
    Object* o = world().CreateObject(std::move(name), &object());
    const Object& from = source.object();
    o->SetLocalPosition(from.LocalPosition());
    o->SetLocalRotation(from.LocalRotation());
    o->SetLocalScale(from.LocalScale());
    auto* part = o->AddComponent<SkinnedMeshRenderer>();
    // The miss count is dropped here; the log still has each miss.
    Rebind(*part, source);
    return part;
}

bool Skeleton::Attach(Object& item, std::string_view socket) {
    Object* s = Bone(socket);
    if (!s) {
        Animation(world()).log().Miss("Skeleton " + object().Path() + ": socket \"" + std::string(socket) +
                                      "\" not found");
        return false;
    }
    // A refused parent change returns before the item's position is touched.
    if (!item.SetParent(s, false)) return false;
    item.SetLocalPosition(glm::vec3(0.0f));
    return true;
}

void Skeleton::OnCreate() {
    for (SkinnedMeshRenderer* part : object().GetComponentsInChildren<SkinnedMeshRenderer>(true)) {
        // One bone or root outside this model is enough to rebind the whole part; empty entries do
        // not count.
        bool foreign = part->rootBone() && !Owns(part->rootBone());
        for (const auto& b : part->bones()) foreign = foreign || (b && !Owns(b.Get()));
        if (!foreign) continue;
        const std::string root_name = part->rootBone() ? part->rootBone()->name() : std::string();
        RebindBones(*part, part->BoneNames(), root_name, part->sharedMesh().get());
    }
}

}  // namespace engine
