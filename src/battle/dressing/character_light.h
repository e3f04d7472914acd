#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class EffectBillboardLight;

// One glow of a model: the node it hangs on, its colour and how it blinks.
struct ItemLight {
    engine::Ref<engine::Object> m_node;
    glm::vec4 m_color{0.0f, 0.0f, 0.0f, 1.0f};
    float m_blinkRandomRange = 0.1f;
    float m_blinkRate = 0.1f;                            // seconds
    engine::Ref<EffectBillboardLight> m_billBoardLight;  // nothing sets it

    // Back to node none, colour (0, 0, 0, 1), range 0.1, rate 0.1, reference none.
    void itemlight() { *this = ItemLight(); }
    engine::Object* transform() const { return m_node.Get(); }
    void transform(engine::Object* node) { m_node = node; }
    const glm::vec4& color() const { return m_color; }
    void color(const glm::vec4& c) { m_color = c; }
};

// Puts blinking glow sprites on named nodes of a model when it begins. The glow sprite is an
// object template of the bundle "equipment" (a renderer whose main colour is the glow's colour).
class CharacterLight : public engine::Cloneable<CharacterLight> {
public:
    // A light of the model template, by node name.
    struct NodeSetup {
        std::string node;
        glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
        float blinkRandomRange = 0.1f;
        float blinkRate = 0.1f;
    };
    static constexpr glm::vec4 kPlainGlow{0.3f, 0.3f, 0.3f, 1.0f};

    CharacterLight() = default;
    CharacterLight(std::string sprite, std::vector<NodeSetup> nodes);

    std::string m_cLightSprite;  // template path, bundle "equipment"; empty for none
    std::vector<ItemLight> m_lightNode;

    void AddNode(const ItemLight& l);
    // A plain, non-blinking glow on every node of that name at or below `inParent`.
    void AddNode(engine::Object* inParent, const std::string& inLightNodeName);

    void OnCreate() override;
    void OnBegin() override;

private:
    engine::Object* MakeSprite(engine::Object& node, const glm::vec4& color) const;
    std::vector<NodeSetup> setup_;
};

}  // namespace quor
