/*
 * Hangs glow sprites on the nodes of a model. OnCreate resolves the configured node names to this
 * model's own objects, and OnBegin then makes one blinking sprite for each node found. The
 * overload taking a name walks a hierarchy instead and adds steady glows; both get their sprites
 * from MakeSprite.
 */
#include "battle/dressing/character_light.h"

#include "battle/dressing/effect_billboard_light.h"
#include "battle/dressing/equipment_templates.h"
#include "battle/dressing/switch_equipment.h"
#include "core/safe_instantiate.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/skeleton.h"
#include "engine/world.h"

namespace quor {

CharacterLight::CharacterLight(std::string sprite, std::vector<NodeSetup> nodes)
    : m_cLightSprite(std::move(sprite)), setup_(std::move(nodes)) {}

void CharacterLight::OnCreate() {
    // The template names its nodes; a copied model finds its own.
    m_lightNode.clear();
    for (const auto& n : setup_) {
        ItemLight l;
        l.m_node = engine::Skeleton::FindByName(object(), n.node);
        l.m_color = n.color;
        l.m_blinkRandomRange = n.blinkRandomRange;
        l.m_blinkRate = n.blinkRate;
        m_lightNode.push_back(l);
    }
}

void CharacterLight::OnBegin() {
    // Without a loadable sprite template no node could get a glow, so the loop is skipped.
    if (!SwitchEquipment::LoadTemplate(m_cLightSprite)) return;
    for (const ItemLight& l : m_lightNode) AddNode(l);
}

engine::Object* CharacterLight::MakeSprite(engine::Object& node, const glm::vec4& color) const {
    auto t = SwitchEquipment::LoadTemplate(m_cLightSprite);
    SafeInstantiate* make = SafeInstantiate::Instance();
    if (!t || !make) return nullptr;
    // The sprite's template may be of a kind built by EquipmentTemplates, so the builders are
    // registered before Instantiate needs them.
    EquipmentTemplates::EnsureRegistered(world());
    engine::Object* sprite = make->Instantiate(*t, node.Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), false);
    if (!sprite) return nullptr;
    if (auto* r = sprite->GetComponentInChildren<engine::Renderer>(true)) r->material().SetMainColor(color);
    sprite->SetParent(&node, true);
    return sprite;
}

void CharacterLight::AddNode(const ItemLight& l) {
    engine::Object* node = l.m_node.Get();
    if (!node) return;
    engine::Object* sprite = MakeSprite(*node, l.m_color);
    if (!sprite) return;
    // The light is copied into the sprite's component, which blinks from that copy.
    sprite->AddComponent<EffectBillboardLight>()->m_itemLight = l;
}

void CharacterLight::AddNode(engine::Object* inParent, const std::string& inLightNodeName) {
    if (!inParent) return;
    // The children as they were: a glow made here is not looked at.
    const std::vector<engine::Object*> children = inParent->Children();
    if (inParent->name() == inLightNodeName)
        if (engine::Object* sprite = MakeSprite(*inParent, kPlainGlow))
            sprite->AddComponent<CameraFacingBillboard>();
    // A match does not end the descent, so nested nodes of the same name get a glow each.
    for (engine::Object* c : children) AddNode(c, inLightNodeName);
}

}  // namespace quor
