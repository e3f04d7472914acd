/*
 * Stores material properties, loads them from JSON, and manages which renderer slots share a
 * material and which own a private copy. Const reads leave a slot as it is, while mutable access
 * goes through Instance, which copies a shared material the first time. SetSharedMaterials puts
 * the slots back to sharing. Skinned renderers also keep handles to their bones, which are looked
 * up again at each use.
 */
#include "engine/renderer.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/object.h"

namespace engine {

// An unset property gives nullopt, so callers can tell it from one set to zero.
std::optional<glm::vec4> Material::GetVector(std::string_view property) const {
    auto it = vectors.find(property);
    if (it == vectors.end()) return std::nullopt;
    return it->second;
}

std::optional<float> Material::GetFloat(std::string_view property) const {
    auto it = floats.find(property);
    if (it == floats.end()) return std::nullopt;
    return it->second;
}

std::optional<glm::mat4> Material::GetMatrix(std::string_view property) const {
    auto it = matrices.find(property);
    if (it == matrices.end()) return std::nullopt;
    return it->second;
}

// Creates a missing slot with offset 0 and scale 1. Setting just an offset therefore makes
// HasTexture true while GetTexture still returns an empty name. The reference stays valid while
// other slots are added, because map nodes do not move.
TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures.find(property);
    if (it == textures.end()) it = textures.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? std::string() : it->second.texture;
}

glm::vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? glm::vec2(0.0f) : it->second.offset;
}

// Falls back to 1, the same scale a new TextureSlot has, so a missing slot reads like an untouched
// one.
glm::vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords.find(keyword);
    if (it != keywords.end()) keywords.erase(it);
}

namespace {

// Requires exactly n numbers. It writes while it checks, so a false return can leave out partly
// filled; the callers pass locals and drop them on failure.
bool Floats(const nlohmann::json& j, float* out, std::size_t n) {
    if (!j.is_array() || j.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        const double v = j[i].get<double>();
        // Finite and within a float's range (a larger double would become an infinity).
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out[i] = static_cast<float>(v);
    }
    return true;
}

}  // namespace

// Builds the material in a local and returns it only when every part that is read passes its
// check, so a failure never yields half a material. The name is read first because later error
// messages quote it.
Expected<Material> Material::FromJson(const nlohmann::json& data) {
    using R = Expected<Material>;
    if (!data.is_object()) return R::Fail("material: not a JSON object");
    Material m;
    auto name = data.find("name");
    if (name == data.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
        return R::Fail("material: no name");
    m.name = name->get<std::string>();
    const std::string where = "material \"" + m.name + "\": ";
    if (auto sh = data.find("shader"); sh != data.end()) {
        if (!sh->is_string()) return R::Fail(where + "bad shader");
        m.shader = sh->get<std::string>();
    }
    // Runs each over the entries of one optional table. A missing table counts as success; the
    // first refused entry stops the walk and is named in the error, as in: material "force_7": bad
    // floats entry _ChromeMixRatio.
    auto table = [&](const char* key, auto&& each) -> Status {
        auto it = data.find(key);
        if (it == data.end()) return Status::Ok();
        if (!it->is_object()) return Status::Fail(where + "\"" + key + "\" is not an object");
        for (auto e = it->begin(); e != it->end(); ++e)
            if (!each(e.key(), e.value())) return Status::Fail(where + "bad " + key + " entry " + e.key());
        return Status::Ok();
    };
    auto vec4 = [&](const std::string& k, const nlohmann::json& v) {
        glm::vec4 x;
        if (!Floats(v, &x[0], 4)) return false;
        m.vectors[k] = x;
        return true;
    };
    // Colours go in before vectors and both fill m.vectors, so a name present in both tables ends
    // with its value from "vectors". Once one table fails, the checks on s skip the remaining ones
    // and keep the first error.
    Status s = table("colors", vec4);
    if (s) s = table("vectors", vec4);
    if (s)
        s = table("floats", [&](const std::string& k, const nlohmann::json& v) {
            if (!v.is_number()) return false;
            const double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
            m.floats[k] = static_cast<float>(d);
            return true;
        });
    if (s)
        s = table("matrices", [&](const std::string& k, const nlohmann::json& v) {
            glm::mat4 x;
            // glm stores matrices by column, so the first four numbers fill column 0, not the top
            // row.
            if (!Floats(v, &x[0][0], 16)) return false;
            m.matrices[k] = x;
            return true;
        });
    if (s)
        s = table("textures", [&](const std::string& k, const nlohmann::json& v) {
            if (!v.is_object()) return false;
            // Fields left out of the entry keep the slot's defaults; a field that is present but
            // malformed refuses the whole entry.
            TextureSlot slot;
            if (auto t = v.find("texture"); t != v.end()) {
                if (!t->is_string()) return false;
                slot.texture = t->get<std::string>();
            }
            if (auto o = v.find("offset"); o != v.end() && !Floats(*o, &slot.offset[0], 2)) return false;
            if (auto o = v.find("scale"); o != v.end() && !Floats(*o, &slot.scale[0], 2)) return false;
            if (auto w = v.find("wrap"); w != v.end()) {
                // A value that is not a string equals neither word, so it is refused as well.
                if (*w == "repeat")
                    slot.wrap = TextureSlot::Wrap::Repeat;
                else if (*w == "clamp")
                    slot.wrap = TextureSlot::Wrap::Clamp;
                else
                    return false;
            }
            m.textures[k] = slot;
            return true;
        });
    if (!s) return R::Fail(s.error());
    if (auto kw = data.find("keywords"); kw != data.end()) {
        if (!kw->is_array()) return R::Fail(where + "bad keywords");
        for (const auto& k : *kw) {
            if (!k.is_string()) return R::Fail(where + "bad keyword");
            m.keywords.insert(k.get<std::string>());
        }
    }
    return m;
}

// Marked as an instance from the start, so the first material() call edits it without copying.
Renderer::Renderer() { slots_.push_back(Slot{std::make_shared<Material>(), true}); }

// Instances are copied in depth; copying just the pointer would let edits on one renderer show on
// the other. Shared slots copy the pointer and stay shared.
Renderer::Renderer(const Renderer& other) : Cloneable<Renderer>(other) {
    for (const Slot& s : other.slots_)
        slots_.push_back(s.instance && s.material ? Slot{std::make_shared<Material>(*s.material), true} : s);
}

// The index is not checked, so callers must pass one below slots_.size(). If two renderers share a
// material and one calls this, that one gets its own copy and the other keeps the original. A null
// material becomes an empty one, so the final dereference always has a target.
Material& Renderer::Instance(std::size_t slot) {
    Slot& s = slots_[slot];
    if (!s.instance) {
        s.material = s.material ? std::make_shared<Material>(*s.material) : std::make_shared<Material>();
        s.instance = true;
    } else if (!s.material) {
        s.material = std::make_shared<Material>();
    }
    return *s.material;
}

Material& Renderer::material() {
    // Instance(0) needs a slot to exist, which SetSharedMaterials with an empty list can take
    // away.
    if (slots_.empty()) slots_.push_back(Slot{std::make_shared<Material>(), true});
    return Instance(0);
}

// Neither adds a slot nor makes an instance; without a material it returns one static empty
// material, whose color() reads white.
const Material& Renderer::material() const {
    static const Material kEmpty;
    const Material* m = MaterialAt(0);
    return m ? *m : kEmpty;
}

// The pointers lead to the materials themselves, not into slots_, so they survive the vector's
// growth. They do not keep a material alive: replacing the slots can leave them dangling.
std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) out.push_back(&Instance(i));
    return out;
}

const Material* Renderer::MaterialAt(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].material.get() : nullptr;
}

std::shared_ptr<Material> Renderer::SharedMaterial(std::size_t slot) const {
    return slot < slots_.size() ? slots_[slot].material : nullptr;
}

// Drops any instances along with their edits. Every new slot starts as shared, so the next mutable
// access copies it first.
void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials) slots_.push_back(Slot{m ? std::move(m) : std::make_shared<Material>(), false});
}

Object* SkinnedMeshRenderer::rootBone() const { return root_bone_.Get(); }
void SkinnedMeshRenderer::SetRootBone(Object* bone) { root_bone_ = bone; }

std::vector<std::string> SkinnedMeshRenderer::BoneNames() const {
    std::vector<std::string> out;
    out.reserve(bones_.size());
    // A bone that is gone still adds an empty string, which keeps each index in line with bones_.
    for (const auto& b : bones_) out.push_back(b ? b->name() : std::string());
    return out;
}

}  // namespace engine
