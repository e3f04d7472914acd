#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/component.h"
#include "engine/expected.h"

namespace engine {

// A texture bound to a material property, with its offset, scale and wrap mode.
struct TextureSlot {
    enum class Wrap { Clamp, Repeat };
    std::string texture;  // the texture's name; empty for none
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
    Wrap wrap = Wrap::Clamp;
};

// A material stand-in: a shader by name, named properties (colours and vectors share one store,
// as they do in a shader), floats, textures, matrices and shader keywords. Nothing draws; the
// values are what a test reads back.
struct Material {
    std::string name;
    std::string shader;
    std::map<std::string, glm::vec4, std::less<>> vectors;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, TextureSlot, std::less<>> textures;
    std::map<std::string, glm::mat4, std::less<>> matrices;
    std::set<std::string, std::less<>> keywords;
    // The draw order it asks for; -1 leaves it to the shader.
    int renderQueue = -1;

    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kMainColor = "_Color";

    void SetVector(std::string_view property, const glm::vec4& value) {
        if (auto it = vectors.find(property); it != vectors.end())
            it->second = value;
        else
            vectors.emplace(std::string(property), value);
    }
    std::optional<glm::vec4> GetVector(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& value) { SetVector(property, value); }
    std::optional<glm::vec4> GetColor(std::string_view property) const { return GetVector(property); }
    // The main colour ("_Color"); white when never set.
    glm::vec4 color() const { return GetVector(kMainColor).value_or(glm::vec4(1.0f)); }
    void SetMainColor(const glm::vec4& c) { SetVector(kMainColor, c); }

    void SetFloat(std::string_view property, float value) {
        if (auto it = floats.find(property); it != floats.end())
            it->second = value;
        else
            floats.emplace(std::string(property), value);
    }
    std::optional<float> GetFloat(std::string_view property) const;

    void SetMatrix(std::string_view property, const glm::mat4& value) {
        matrices[std::string(property)] = value;
    }
    std::optional<glm::mat4> GetMatrix(std::string_view property) const;

    // Textures: setting the texture keeps the slot's offset and scale.
    void SetTexture(std::string_view property, std::string texture) {
        Slot(property).texture = std::move(texture);
    }
    std::string GetTexture(std::string_view property) const;
    void SetTextureOffset(std::string_view property, glm::vec2 offset) { Slot(property).offset = offset; }
    glm::vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, glm::vec2 scale) { Slot(property).scale = scale; }
    glm::vec2 GetTextureScale(std::string_view property) const;
    bool HasTexture(std::string_view property) const { return textures.find(property) != textures.end(); }
    TextureSlot& Slot(std::string_view property);
    // The main texture ("_MainTex") and its offset.
    std::string mainTexture() const { return GetTexture(kMainTexture); }
    void SetMainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
    glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
    void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(kMainTexture, offset); }

    // A material asset:
    //   {"name": "force_7", "shader": "Chara/Chrome", "colors": {"_Color": [1, 1, 1, 1]},
    //    "vectors": {...}, "floats": {"_ChromeMixRatio": 0.5}, "matrices": {...16 numbers...},
    //    "textures": {"_MatCap": {"texture": "matcap_7", "offset": [0, 0], "scale": [1, 1],
    //                             "wrap": "repeat" | "clamp"}},
    //    "keywords": ["CHROME_ON"]}
    // Every part may be left out but the name.
    static Expected<Material> FromJson(const nlohmann::json& data);

    void EnableKeyword(std::string_view keyword) { keywords.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords.find(keyword) != keywords.end(); }
};

// A renderer stand-in with a list of material slots. Each slot holds a shared material (the asset,
// used by every renderer that shows it) until the renderer's own instance is asked for: then the
// slot gets a private copy of it, and changes to that copy reach no other renderer. A new renderer
// has one slot with a material of its own. A copy of the object copies the instances and keeps
// sharing the shared materials.
class Renderer : public Cloneable<Renderer> {
public:
    Renderer();
    Renderer(const Renderer& other);

    // The instance of the first slot (made on first use; a renderer without slots gets one).
    Material& material();
    const Material& material() const;
    // The instances of all slots (made on first use), in slot order.
    std::vector<Material*> materials();
    // The instance of one slot below MaterialCount() (made on first use).
    Material& MaterialInstance(std::size_t slot) { return Instance(slot); }

    std::size_t MaterialCount() const { return slots_.size(); }
    // The material a slot shows now (shared or instance); nullptr outside the slots.
    const Material* MaterialAt(std::size_t slot) const;
    std::shared_ptr<Material> SharedMaterial(std::size_t slot = 0) const;
    bool IsInstance(std::size_t slot) const { return slot < slots_.size() && slots_[slot].instance; }
    // Replaces the slots with these shared materials (nullptr entries read as empty materials).
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    void SetSharedMaterial(std::shared_ptr<Material> material) { SetSharedMaterials({std::move(material)}); }

private:
    struct Slot {
        std::shared_ptr<Material> material;
        bool instance = false;
    };
    Material& Instance(std::size_t slot);
    std::vector<Slot> slots_;
};

// A sprite: a rectangle of a texture (in pixels) and the pivot inside it (0..1 on each axis).
struct SpriteFrame {
    std::string texture;
    glm::vec4 rect{0.0f};  // x, y, width, height
    glm::vec2 pivot{0.5f};
};

// A renderer that shows a sprite in the world (none: nothing), drawn by its sorting order within
// its sorting layer (higher on top).
class SpriteRenderer : public Cloneable<SpriteRenderer, Renderer> {
public:
    const std::shared_ptr<const SpriteFrame>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const SpriteFrame> sprite) { sprite_ = std::move(sprite); }
    int sortingOrder() const { return sorting_order_; }
    void SetSortingOrder(int order) { sorting_order_ = order; }

private:
    std::shared_ptr<const SpriteFrame> sprite_;
    int sorting_order_ = 0;
};

// What a skinned part shows: a mesh asset by name, with the names of the bones it was bound to.
struct Mesh {
    std::string name;
    std::vector<std::string> bone_names;
};

class Object;

// A renderer that shows a mesh as it is.
class MeshRenderer : public Cloneable<MeshRenderer, Renderer> {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<const Mesh> mesh_;
};

// A renderer that shows a mesh bent by a list of bones (objects of the model's skeleton).
class SkinnedMeshRenderer : public Cloneable<SkinnedMeshRenderer, Renderer> {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    std::string MeshName() const { return mesh_ ? mesh_->name : std::string(); }

    // Bones in mesh order; an entry may be empty (a bone the skeleton did not have).
    const std::vector<Ref<Object>>& bones() const { return bones_; }
    void SetBones(std::vector<Ref<Object>> bones) { bones_ = std::move(bones); }
    Object* rootBone() const;
    void SetRootBone(Object* bone);
    // The names of the bones now bound ("" for an empty entry).
    std::vector<std::string> BoneNames() const;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::vector<Ref<Object>> bones_;
    Ref<Object> root_bone_;
};

}  // namespace engine
