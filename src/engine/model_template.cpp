/*
 * Reads a model description from JSON and builds object trees from it. FromJson checks bones,
 * sockets and parts in that order and returns a shared constant template, or an error at the first
 * bad entry. Instantiate leaves the template unchanged, so it can run repeatedly; it creates a
 * root, then bones, sockets, a Skeleton and the parts with their renderers. Both halves rest on
 * one rule: a bone is listed after its parent.
 */
#include "engine/model_template.h"

#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"
#include "engine/world.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// A required text must be present and not empty. An optional one may be missing, which leaves
// `out` as it was, or empty; a value of another type fails in both cases.
bool Text(const Json& o, const char* key, std::string& out, bool required) {
    auto it = o.find(key);
    if (it == o.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return !required || !out.empty();
}

// A missing key succeeds and keeps the default in `out`. A failure may leave the first components
// written, so the caller drops the entry.
bool Vec3(const Json& o, const char* key, glm::vec3& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_array() || it->size() != 3) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!(*it)[i].is_number()) return false;
        const double v = (*it)[i].get<double>();
        // Finite and within a float's range (a larger double would become an infinity).
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out[static_cast<glm::length_t>(i)] = static_cast<float>(v);
    }
    return true;
}

// Appends in list order and keeps repeats; a missing key adds nothing, while an empty name fails
// the whole list.
bool Names(const Json& o, const char* key, std::vector<std::string>& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& n : *it) {
        if (!n.is_string() || n.get_ref<const std::string&>().empty()) return false;
        out.push_back(n.get<std::string>());
    }
    return true;
}

}  // namespace

Expected<std::shared_ptr<const ModelTemplate>> ModelTemplate::FromJson(const Json& data) {
    using R = Expected<std::shared_ptr<const ModelTemplate>>;
    if (!data.is_object()) return R::Fail("model: not a JSON object");
    auto m = std::make_shared<ModelTemplate>();
    if (!Text(data, "name", m->name_, true)) return R::Fail("model: no name");
    const std::string where = "model \"" + m->name_ + "\": ";
    // Looks among the bones alone, so a socket can hang from a bone but not from another socket.
    auto known = [&](const std::string& n) {
        for (const auto& b : m->bones_)
            if (b.name == n) return true;
        return false;
    };
    // While bones are read, `out` is the very list that known() searches, so each bone sees just
    // those before it: "hip" then "leg" with parent "hip" passes, the reverse fails.
    auto nodes = [&](const char* key, std::vector<Node>& out, const char* parent_key) -> Status {
        auto list = data.find(key);
        if (list == data.end()) return Status::Ok();
        if (!list->is_array()) return Status::Fail(where + "\"" + key + "\" is not a list");
        for (const auto& j : *list) {
            Node n;
            if (!j.is_object() || !Text(j, "name", n.name, true) || !Text(j, parent_key, n.parent, false) ||
                !Vec3(j, "position", n.position) || !Vec3(j, "rotation", n.euler))
                return Status::Fail(where + "bad entry in \"" + key + "\"");
            if (!n.parent.empty() && !known(n.parent))
                return Status::Fail(where + n.name + ": bone \"" + n.parent + "\" is not given before it");
            // Added after the parent check, so a bone naming itself as parent is refused too.
            out.push_back(std::move(n));
        }
        return Status::Ok();
    };
    if (Status s = nodes("bones", m->bones_, "parent"); !s) return R::Fail(s.error());
    // Read after the bones, so a socket may name any bone of the model.
    if (Status s = nodes("sockets", m->sockets_, "bone"); !s) return R::Fail(s.error());
    // One material for each name within this model: two parts that both list "skin" hold the same
    // Material. The list lasts for this call, so another template gets its own.
    std::vector<std::pair<std::string, std::shared_ptr<Material>>> materials;
    if (auto parts = data.find("parts"); parts != data.end()) {
        if (!parts->is_array()) return R::Fail(where + "\"parts\" is not a list");
        for (const auto& j : *parts) {
            Part p;
            auto mesh = std::make_shared<Mesh>();
            std::vector<std::string> mats;
            if (!j.is_object() || !Text(j, "name", p.name, true) || !Text(j, "tag", p.tag, false) ||
                !Text(j, "mesh", mesh->name, true) || !Names(j, "bones", mesh->bone_names) ||
                !Names(j, "materials", mats) || !Text(j, "root_bone", p.root_bone, false))
                return R::Fail(where + "bad part");
            p.mesh = std::move(mesh);
            for (const auto& name : mats) {
                std::shared_ptr<Material> found;
                for (const auto& e : materials)
                    if (e.first == name) found = e.second;
                if (!found) {
                    found = std::make_shared<Material>();
                    found->name = name;
                    materials.emplace_back(name, found);
                }
                // Pushed once for each listed name, repeats included, so a part's materials keep
                // the order of its "materials" list.
                p.materials.push_back(std::move(found));
            }
            m->parts_.push_back(std::move(p));
        }
    }
    return std::shared_ptr<const ModelTemplate>(std::move(m));
}

Object* ModelTemplate::Instantiate(World& world, Object* parent) const {
    Object* root = world.CreateObject(name_, parent);
    auto place = [](Object* o, const Node& n) {
        o->SetLocalPosition(n.position);
        // The file gives angles in degrees, while glm builds the quaternion from radians.
        o->SetLocalRotation(glm::quat(glm::radians(n.euler)));
    };
    for (const Node& b : bones_) {
        // The lookup finds objects already created under the root, which is why parents come first
        // in the list. Should it find none, the bone goes on the root.
        Object* p = b.parent.empty() ? root : Skeleton::FindByName(*root, b.parent);
        place(world.CreateObject(b.name, p ? p : root), b);
    }
    for (const Node& s : sockets_) {
        Object* p = s.parent.empty() ? root : Skeleton::FindByName(*root, s.parent);
        place(world.CreateObject(s.name, p ? p : root), s);
    }
    // Comes after the bones and sockets and before the parts, since each part's renderer is bound
    // through it.
    auto* skeleton = root->AddComponent<Skeleton>();
    for (const Part& p : parts_) {
        // Parts sit directly under the root, not under their bones; the link to the bones is made
        // by Bind, from the mesh and the root bone's name.
        Object* o = world.CreateObject(p.name, root);
        if (!p.tag.empty()) o->SetTag(p.tag);
        auto* r = o->AddComponent<SkinnedMeshRenderer>();
        r->SetSharedMaterials(p.materials);
        skeleton->Bind(*r, p.mesh, p.root_bone);
    }
    return root;
}

}  // namespace engine
