#include "engine/renderer.h"

#include "engine/object.h"

namespace engine {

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

glm::vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures.find(property);
    return it == textures.end() ? glm::vec2(1.0f) : it->second.scale;
}

void Material::DisableKeyword(std::string_view keyword) {
    auto it = keywords.find(keyword);
    if (it != keywords.end()) keywords.erase(it);
}

Renderer::Renderer() { slots_.push_back(Slot{std::make_shared<Material>(), true}); }

Renderer::Renderer(const Renderer& other) : Cloneable<Renderer>(other) {
    for (const Slot& s : other.slots_)
        slots_.push_back(s.instance && s.material ? Slot{std::make_shared<Material>(*s.material), true} : s);
}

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
    if (slots_.empty()) slots_.push_back(Slot{std::make_shared<Material>(), true});
    return Instance(0);
}

const Material& Renderer::material() const {
    static const Material kEmpty;
    const Material* m = MaterialAt(0);
    return m ? *m : kEmpty;
}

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

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_.clear();
    for (auto& m : materials) slots_.push_back(Slot{m ? std::move(m) : std::make_shared<Material>(), false});
}

Object* SkinnedMeshRenderer::rootBone() const { return root_bone_.Get(); }
void SkinnedMeshRenderer::SetRootBone(Object* bone) { root_bone_ = bone; }

std::vector<std::string> SkinnedMeshRenderer::BoneNames() const {
    std::vector<std::string> out;
    out.reserve(bones_.size());
    for (const auto& b : bones_) out.push_back(b ? b->name() : std::string());
    return out;
}

}  // namespace engine
