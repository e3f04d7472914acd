/*
 * Builds class and item models from JSON parameters. A request goes through Cached, which parses a
 * description once into an immutable Parsed, and then through Make, which creates a new object
 * tree from it in the given world. Parsing checks the JSON shape before anything is created, so a
 * malformed description leaves no half-built object behind. Meshes and materials are shared
 * between the objects made from one cached description, while objects and components are made anew
 * each time. The builders must be registered with a world's template registry before templates of
 * these two kinds can be built there.
 */
#include "battle/dressing/equipment_templates.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "battle/dressing/add_attach_item.h"
#include "battle/dressing/bow.h"
#include "battle/dressing/character_light.h"
#include "battle/dressing/on_off_parts.h"
#include "battle/dressing/switch_equipment.h"
#include "core/qlog.h"
#include "engine/clip_player.h"
#include "engine/cloth.h"
#include "engine/model_template.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"
#include "engine/template_registry.h"
#include "engine/world.h"

namespace quor {

namespace {

using Json = nlohmann::json;
using engine::Object;

// Reads exactly n finite numbers into consecutive floats, such as the members of a glm vector from
// x on. A missing key counts as success and leaves the caller's default; false means the key is
// there but malformed, and some elements may already be written by then.
bool Vec(const Json& o, const char* key, float* out, std::size_t n) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_array() || it->size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(*it)[i].is_number()) return false;
        const double v = (*it)[i].get<double>();
        if (!std::isfinite(v)) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

// Follows the same rule as Vec: an absent key keeps the default, and only a wrong type fails.
bool Text(const Json& o, const char* key, std::string& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Appends to the list instead of replacing it, so callers pass an empty one. One element that is
// not a string fails the whole list.
bool Texts(const Json& o, const char* key, std::vector<std::string>& out) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_array()) return false;
    for (const auto& e : *it) {
        if (!e.is_string()) return false;
        out.push_back(e.get<std::string>());
    }
    return true;
}

// Takes degrees, as the JSON gives them; glm's constructor wants radians, so 90 goes in as about
// 1.571.
glm::quat Euler(const glm::vec3& e) { return glm::quat(glm::radians(e)); }

// A mesh object to add below the model. Its parent is kept as a name, since the objects exist only
// once Make runs.
struct StaticMesh {
    std::string name;
    std::string parent;
    std::shared_ptr<const engine::Mesh> mesh;
    std::vector<std::shared_ptr<engine::Material>> materials;
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
};

// One template's parsed content, shared by every object made from it.
struct Parsed {
    // Null when the description has no "model"; Make then starts from a bare object.
    std::shared_ptr<const engine::ModelTemplate> model;
    std::string name;
    glm::vec3 euler{0.0f};
    std::vector<StaticMesh> meshes;
    std::vector<std::string> cloth, particles, inactive;
    std::vector<AddAttachItem::Param> attach;
    std::vector<OnOffParts::Param> switches;
    SwitchEquipment::Setup equipment;
    bool hasEquipment = false;
    std::string lightSprite;
    std::vector<CharacterLight::NodeSetup> lights;
    bool rigidbody = false;
    bool agent = false;
    // A bow's draw animation: its clips (clip data) and the draw and loop clip names.
    bool hasBow = false;
    std::vector<engine::AnimationClip> bowClips;
    std::string bowDraw, bowLoop;
};

using ParsedPtr = std::shared_ptr<const Parsed>;

// Checks and converts a whole description, stopping at the first bad entry with a message for the
// log. Sections are optional, but a name must come from either the model or "name".
engine::Expected<ParsedPtr> Parse(const Json& params) {
    using R = engine::Expected<ParsedPtr>;
    if (!params.is_object()) return R::Fail("not a JSON object");
    auto p = std::make_shared<Parsed>();
    if (auto m = params.find("model"); m != params.end()) {
        auto model = engine::ModelTemplate::FromJson(*m);
        if (!model) return R::Fail(model.error());
        p->model = *model;
        p->name = p->model->name();
    }
    // Runs after the model has given its name, so an explicit "name" replaces it and an absent one
    // leaves it.
    if (!Text(params, "name", p->name) || !Vec(params, "rotation", &p->euler.x, 3))
        return R::Fail("bad name or rotation");
    if (p->name.empty()) return R::Fail("no name");
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    if (auto ms = params.find("meshes"); ms != params.end()) {
        if (!ms->is_array()) return R::Fail("\"meshes\" is not a list");
        for (const auto& j : *ms) {
            StaticMesh s;
            auto mesh = std::make_shared<engine::Mesh>();
            std::vector<std::string> mats;
            if (!j.is_object() || !Text(j, "name", s.name) || !Text(j, "parent", s.parent) ||
                !Text(j, "mesh", mesh->name) || !Texts(j, "materials", mats) ||
                !Vec(j, "position", &s.position.x, 3) || !Vec(j, "rotation", &s.euler.x, 3) ||
                s.name.empty() || mesh->name.empty())
                return R::Fail("bad mesh");
            s.mesh = std::move(mesh);
            for (const auto& n : mats) {
                // The lookup inserts a null pointer for a new name, filled in just below. Two
                // meshes that both list "steel" thus end up with the same Material object, and a
                // change to it shows on both.
                auto& shared = materials[n];
                if (!shared) {
                    shared = std::make_shared<engine::Material>();
                    shared->name = n;
                }
                s.materials.push_back(shared);
            }
            p->meshes.push_back(std::move(s));
        }
    }
    if (!Texts(params, "cloth", p->cloth) || !Texts(params, "particles", p->particles) ||
        !Texts(params, "inactive", p->inactive))
        return R::Fail("bad node list");
    if (auto as = params.find("attach"); as != params.end()) {
        if (!as->is_array()) return R::Fail("\"attach\" is not a list");
        for (const auto& j : *as) {
            AddAttachItem::Param a;
            // An entry without "type" counts as ALWAYS; any other text than the two known names is
            // refused.
            std::string type = "ALWAYS";
            if (!j.is_object() || !Text(j, "type", type) || !Text(j, "template", a.kAttachTemplate) ||
                !Text(j, "socket", a.kAttachSoketBone))
                return R::Fail("bad attach entry");
            if (type == "ALWAYS")
                a.kAttachType = AddAttachItem::ADDATTACHTYPE::ALWAYS;
            else if (type == "FORCE")
                a.kAttachType = AddAttachItem::ADDATTACHTYPE::FORCE;
            else
                return R::Fail("attach type \"" + type + "\"");
            if (auto v = j.find("value"); v != j.end()) {
                if (!v->is_number_integer()) return R::Fail("bad attach value");
                a.kAttachValue = v->get<int>();
            }
            p->attach.push_back(std::move(a));
        }
    }
    if (auto ss = params.find("switches"); ss != params.end()) {
        if (!ss->is_array()) return R::Fail("\"switches\" is not a list");
        for (const auto& j : *ss) {
            OnOffParts::Param s;
            auto on = j.is_object() ? j.find("on") : j.end();
            // Unlike most keys, "on" is required: a switch has no default state to fall back on
            // here.
            if (!j.is_object() || on == j.end() || !on->is_boolean() || !Text(j, "parts", s.kParts))
                return R::Fail("bad switch entry");
            s.kOn = on->get<bool>();
            p->switches.push_back(std::move(s));
        }
    }
    if (auto e = params.find("equipment"); e != params.end()) {
        if (!e->is_object()) return R::Fail("\"equipment\" is not an object");
        auto& q = p->equipment;
        std::vector<std::string> sockets;
        if (!Texts(*e, "heads", q.heads) || !Texts(*e, "armors", q.armors) || !Texts(*e, "boots", q.boots) ||
            !Texts(*e, "gloves", q.gloves) || !Texts(*e, "helms", q.helms) || !Texts(*e, "pants", q.pants) ||
            !Texts(*e, "weapons", q.weapons) || !Texts(*e, "sockets", sockets) ||
            sockets.size() > q.sockets.size())
            return R::Fail("bad equipment");
        // The socket array has a fixed size, and longer lists were refused above. A shorter list
        // fills the first slots and leaves the rest as they were.
        for (std::size_t i = 0; i < sockets.size(); ++i) q.sockets[i] = sockets[i];
        p->hasEquipment = true;
    }
    if (auto b = params.find("bow"); b != params.end()) {
        // A temporary player serves only to read the clip data; the clips are copied out of it and
        // added to a real player for each object in Make.
        engine::ClipPlayer clips;
        std::string why;
        if (!b->is_object() || !Text(*b, "draw", p->bowDraw) || !Text(*b, "loop", p->bowLoop) ||
            !clips.LoadClips(*b, &why))
            return R::Fail("bad bow" + (why.empty() ? std::string() : ": " + why));
        p->bowClips = clips.Clips();
        p->hasBow = true;
    }
    if (auto l = params.find("lights"); l != params.end()) {
        if (!l->is_object() || !Text(*l, "sprite", p->lightSprite)) return R::Fail("bad lights");
        if (auto ns = l->find("nodes"); ns != l->end()) {
            if (!ns->is_array()) return R::Fail("bad light nodes");
            for (const auto& j : *ns) {
                CharacterLight::NodeSetup n;
                if (!j.is_object() || !Text(j, "node", n.node) || !Vec(j, "color", &n.color.x, 4) ||
                    (j.contains("blinkRandomRange") && !j["blinkRandomRange"].is_number()) ||
                    (j.contains("blinkRate") && !j["blinkRate"].is_number()))
                    return R::Fail("bad light node");
                // The number checks above matter here, because value() throws when a key is
                // present with a type it cannot convert. An absent key keeps the 0.1 default.
                n.blinkRandomRange = j.value("blinkRandomRange", n.blinkRandomRange);
                n.blinkRate = j.value("blinkRate", n.blinkRate);
                p->lights.push_back(std::move(n));
            }
        }
    }
    // An absent flag stays false; a value such as 1 or "true" is refused, not converted.
    auto flag = [&](const char* key, bool& out) {
        auto it = params.find(key);
        if (it == params.end()) return true;
        if (!it->is_boolean()) return false;
        out = it->get<bool>();
        return true;
    };
    if (!flag("rigidbody", p->rigidbody) || !flag("agent", p->agent)) return R::Fail("bad flag");
    return ParsedPtr(std::move(p));
}

// Parsed templates by their parameters' text.
ParsedPtr Cached(const Json& params) {
    static std::map<std::string, ParsedPtr> cache;
    // The library keeps object keys sorted, so two descriptions that differ only in key order or
    // spacing give the same text and share one entry.
    std::string key = params.dump();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto parsed = Parse(params);
    // Failures are not stored, so a bad description is parsed and logged again at each request.
    if (!parsed) {
        QLOG(Level1, "equipment template: {}", parsed.error());
        return nullptr;
    }
    // Bounds the cache: it may reach 1025 entries, and the next new description empties it first.
    // Parsed data still in use survives, because the callers hold shared pointers to it.
    if (cache.size() > 1024) cache.clear();
    cache.emplace(std::move(key), *parsed);
    return *parsed;
}

// Creates the objects in dependency order: the root, then the meshes, then the components that
// look nodes up by name.
Object* Make(engine::World& world, const Parsed& p) {
    Object* root = p.model ? p.model->Instantiate(world) : world.CreateObject(p.name);
    root->SetLocalRotation(Euler(p.euler));
    for (const StaticMesh& s : p.meshes) {
        // Meshes are added in list order, so one may hang below an earlier one. A parent name that
        // is not found falls back to the root.
        Object* parent = s.parent.empty() ? root : engine::Skeleton::FindByName(*root, s.parent);
        Object* o = world.CreateObject(s.name, parent ? parent : root);
        o->SetLocalPosition(s.position);
        o->SetLocalRotation(Euler(s.euler));
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->SetSharedMesh(s.mesh);
        r->SetSharedMaterials(s.materials);
    }
    // Names with no matching object are skipped without an error.
    auto each = [&](const std::vector<std::string>& names, auto&& fn) {
        for (const auto& n : names)
            if (Object* o = engine::Skeleton::FindByName(*root, n)) fn(*o);
    };
    each(p.cloth, [](Object& o) { o.AddComponent<engine::Cloth>(); });
    each(p.particles, [](Object& o) { o.AddComponent<engine::ParticleSystem>(); });
    for (const auto& a : p.attach) root->AddComponent<AddAttachItem>(a);
    for (const auto& s : p.switches) root->AddComponent<OnOffParts>(s);
    if (p.rigidbody) root->AddComponent<engine::physics::RigidBody>();
    if (p.agent) root->AddComponent<engine::nav::NavMeshAgent>();
    if (p.hasEquipment) root->AddComponent<SwitchEquipment>(p.equipment);
    // Either a sprite or a node list is enough to get the component.
    if (!p.lights.empty() || !p.lightSprite.empty())
        root->AddComponent<CharacterLight>(p.lightSprite, p.lights);
    if (p.hasBow) {
        // The player goes on the root because bow looks for it on its own object. The clips and
        // both names have to be in place before bow::OnBegin runs, since it starts the loop from
        // them at once.
        auto* clips = root->AddComponent<engine::ClipPlayer>();
        for (const auto& c : p.bowClips) clips->AddClip(c);
        auto* b = root->AddComponent<bow>();
        b->bowClip = p.bowDraw;
        b->loopClip = p.bowLoop;
    }
    // Comes after the mesh loop, so the list can also name objects created there.
    each(p.inactive, [](Object& o) { o.SetActive(false); });
    return root;
}

// Returns null for a description that does not parse; the reason has been logged by then.
Object* BuildFrom(engine::World& world, const Json& params) {
    ParsedPtr p = Cached(params);
    return p ? Make(world, *p) : nullptr;
}

}  // namespace

Object* EquipmentTemplates::BuildClassModel(engine::World& world, const Json& params) {
    return BuildFrom(world, params);
}

// Class and item models take the same path and accept the same keys; only the registered kind
// differs.
Object* EquipmentTemplates::BuildItemModel(engine::World& world, const Json& params) {
    return BuildFrom(world, params);
}

void EquipmentTemplates::Register(engine::TemplateRegistry& templates) {
    templates.Register(kClassModel, &BuildClassModel);
    templates.Register(kItemModel, &BuildItemModel);
}

void EquipmentTemplates::EnsureRegistered(engine::World& world) {
    // Cheap to call before each instantiation: registration happens only while one of the two
    // kinds is missing from this world's registry.
    if (!world.templates().Has(kClassModel) || !world.templates().Has(kItemModel))
        Register(world.templates());
}

}  // namespace quor
