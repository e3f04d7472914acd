#include "modes/ui_object_panel.h"

#include <algorithm>
#include <bit>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "core/asset.h"
#include "core/resource_mgr.h"
#include "engine/asset_data.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/template_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/ui_damage.h"
#include "modes/ui_hp_bar.h"

namespace quor {

namespace {

const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

void PlaceUnder(engine::Object& o, engine::Object& parent) {
    o.SetParent(&parent, false);
    o.SetLocalPosition(glm::vec3(0.0f));
    o.SetLocalRotation(kIdentity);
    o.SetLocalScale(glm::vec3(1.0f));
}

engine::ui::Sprite* AddSprite(engine::World& w, engine::Object* parent, const char* name, const char* sprite,
                              float width, float height, int depth) {
    engine::Object* o = w.CreateObject(name, parent);
    auto* s = o->AddComponent<engine::ui::Sprite>();
    s->SetAtlasName("Game");
    s->SetSpriteName(sprite);
    s->SetSize(width, height);
    s->SetDepth(depth);
    return s;
}

engine::ui::Label* AddLabel(engine::World& w, engine::Object* parent, const char* name, float y, float width,
                            int fontSize) {
    engine::Object* o = w.CreateObject(name, parent);
    o->SetLocalPosition({0.0f, y, 0.0f});
    auto* l = o->AddComponent<engine::ui::Label>();
    l->SetSize(width, static_cast<float>(fontSize) + 4.0f);
    l->SetFontSize(fontSize);
    l->SetOverflow(engine::ui::Label::Overflow::ResizeFreely);
    l->SetDepth(30);
    return l;
}

// A bar: background and fill sprites; the boss bar adds its name and number lines.
engine::Object* BuildBar(engine::World& w, bool boss) {
    engine::Object* o = w.CreateObject(boss ? "BossHPBar" : "HPBar");
    o->SetActive(false);
    const float width = boss ? 600.0f : 80.0f;
    const float height = boss ? 24.0f : 8.0f;
    auto* bar = o->AddComponent<UIHPBar>();
    bar->kBG = AddSprite(w, o, "BG", boss ? "boss_hp_bg" : "hp_bg", width, height, 20);
    engine::ui::Sprite* fg = AddSprite(w, o, "FG", boss ? "boss_hp_fg" : "hp_fg", width, height, 21);
    fg->SetType(engine::ui::BasicSprite::Type::Filled);
    fg->SetFillDirection(engine::ui::BasicSprite::FillDirection::Horizontal);
    bar->kFG = fg;
    if (boss) {
        bar->type = UIHPBar::SpawnType::Boss;
        bar->kName = AddLabel(w, o, "Name", 30.0f, width, 22);
        bar->kHPLabel = AddLabel(w, o, "HP", 0.0f, width, 18);
    }
    o->SetActive(true);
    return o;
}

engine::Object* BuildDamage(engine::World& w) {
    engine::Object* o = w.CreateObject("Damage");
    o->SetActive(false);
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    clips->AddClip({"DamageRise", UIObjectPanel::kDamageClipLength, engine::AnimationClip::Wrap::Once, {}});
    auto* number = o->AddComponent<UIDamage>();
    // The number's label is on its own object: one object a number.
    auto* text = o->AddComponent<engine::ui::Label>();
    text->SetSize(160.0f, static_cast<float>(number->normal_font_size) + 4.0f);
    text->SetFontSize(number->normal_font_size);
    text->SetOverflow(engine::ui::Label::Overflow::ResizeFreely);
    text->SetDepth(30);
    number->kText = text;
    o->SetActive(true);
    return o;
}

}  // namespace

void UIObjectPanel::RegisterTemplates(engine::TemplateRegistry& templates) {
    templates.Register("HPBar", [](engine::World& w, const nlohmann::json&) { return BuildBar(w, false); });
    templates.Register("BossHPBar",
                       [](engine::World& w, const nlohmann::json&) { return BuildBar(w, true); });
    templates.Register("Damage", [](engine::World& w, const nlohmann::json&) { return BuildDamage(w); });
}

engine::Object* UIObjectPanel::Build(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = site.world.CreateObject(kName, parent);
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(5);
    auto* panel = o->AddComponent<UIObjectPanel>();
    panel->kUICamera = site.uiCamera;
    o->SetActive(true);
    return o;
}

const UIObjectPanel::Projection* UIObjectPanel::Projected() {
    Projection& p = projection_;
    const std::uint64_t frame = this->world().clock().FrameCount();
    if (!p.taken || p.frame != frame) {
        p.taken = true;
        p.frame = frame;
        ++p.serial;
        const engine::Camera* main = engine::Camera::Main(this->world());
        const engine::ui::UiCamera* overlay = kUICamera.Get();
        p.ok = main && overlay;
        if (p.ok) {
            p.main = main->WorldToScreenProjector();
            p.overlay = overlay->ScreenToWorldMapping();
            p.z = overlay->object().Position().z;
            p.toPanel = object().WorldToLocalMatrix();
        }
    }
    return p.ok ? &p : nullptr;
}

std::optional<glm::vec3> UIObjectPanel::OverlayPoint(const glm::vec3& world, const glm::vec2& offset) {
    const Projection* p = Projected();
    if (!p) return std::nullopt;
    const glm::vec3 s = ScreenPointOf(world);
    const glm::vec2 at = p->overlay(glm::vec2(s.x + offset.x, s.y + offset.y));
    return glm::vec3(p->toPanel * glm::vec4(at.x, at.y, p->z, 1.0f));
}

bool UIObjectPanel::PlaceOver(engine::Object& widget, const engine::Object& target, float height,
                              const glm::vec2& offset) {
    const Projection* p = Projected();
    if (!p) return false;
    // A root's position is its local one.
    const glm::vec3 base = target.Parent() ? target.Position() : target.LocalPosition();
    const glm::vec3 s = ScreenPointOf(base + glm::vec3(0.0f, height, 0.0f));
    const glm::vec2 at = p->overlay(glm::vec2(s.x + offset.x, s.y + offset.y));
    widget.SetLocalPosition(glm::vec3(p->toPanel * glm::vec4(at.x, at.y, p->z, 1.0f)));
    return true;
}

glm::vec3 UIObjectPanel::ScreenPointOf(const glm::vec3& world) {
    const std::uint32_t x = std::bit_cast<std::uint32_t>(world.x);
    const std::uint32_t y = std::bit_cast<std::uint32_t>(world.y);
    const std::uint32_t z = std::bit_cast<std::uint32_t>(world.z);
    const std::uint32_t h = (((x * 0x9E3779B1u) ^ y) * 0x85EBCA77u ^ z) * 0xC2B2AE3Du;
    ScreenPoint& slot = screenPoints_[(h >> 24) & (screenPoints_.size() - 1)];
    // The same bits give the same point (a projection is a pure function of its point).
    if (slot.serial != projection_.serial || slot.x != x || slot.y != y || slot.z != z) {
        slot.serial = projection_.serial;
        slot.x = x;
        slot.y = y;
        slot.z = z;
        slot.screen = projection_.main(world);
    }
    return slot.screen;
}

UIObjectPanel* UIObjectPanel::Of(const engine::Object& widget) {
    const engine::Object* parent = widget.Parent();
    return parent ? parent->GetComponent<UIObjectPanel>() : nullptr;
}

engine::Object* UIObjectPanel::FindBar(const engine::Object& object) const {
    // The index by name answers first; the list is the record (a bar renamed or gone is looked
    // for there).
    if (const auto it = barsByName_.find(object.name()); it != barsByName_.end())
        if (const UIHPBar* hp = it->second.Get()) {
            engine::Object& bar = hp->object();
            if (!bar.IsBeingDestroyed() && bar.name() == object.name()) return &bar;
        }
    for (const auto& ref : _namelist)
        if (engine::Object* bar = ref.Get(); bar && !bar->IsBeingDestroyed() && bar->name() == object.name())
            return bar;
    return nullptr;
}

UIHPBar* UIObjectPanel::FindBarOf(const engine::Object& object) const {
    if (const auto it = barsByName_.find(object.name()); it != barsByName_.end())
        if (UIHPBar* hp = it->second.Get())
            if (const engine::Object& bar = hp->object();
                !bar.IsBeingDestroyed() && bar.name() == object.name())
                return hp;
    engine::Object* bar = FindBar(object);
    return bar ? bar->GetComponent<UIHPBar>() : nullptr;
}

engine::Object* UIObjectPanel::MakeFrom(int templateIndex) {
    engine::Object* o = world().Instantiate(kResList[static_cast<std::size_t>(templateIndex)]);
    if (o) PlaceUnder(*o, object());
    return o;
}

void UIObjectPanel::AddHP(engine::Object* target, std::int32_t now, std::int32_t max, int spawnType,
                          const std::string& name) {
    if (!target) return;
    UIHPBar* hp = FindBarOf(*target);
    if (!hp && !FindBar(*target)) {
        engine::Object* bar = MakeFrom(spawnType == static_cast<int>(UIHPBar::SpawnType::Boss) ? 2 : 0);
        if (!bar) return;
        bar->SetName(target->name());
        // Bars that went with the scene leave the list here.
        std::erase_if(_namelist, [](const engine::Ref<engine::Object>& r) { return !r.Get(); });
        _namelist.emplace_back(bar);
        hp = bar->GetComponent<UIHPBar>();
        if (hp) barsByName_[bar->name()] = hp;
        ++tally_.barsMade;
    }
    if (hp) hp->InitUIHP(kUICamera.Get(), target, now, max, spawnType, name);
}

void UIObjectPanel::DelHP(engine::Object* target) {
    engine::Object* bar = target ? FindBar(*target) : nullptr;
    if (!bar) return;
    std::erase_if(_namelist,
                  [bar](const engine::Ref<engine::Object>& r) { return r.Get() == bar || !r.Get(); });
    if (const auto it = barsByName_.find(bar->name());
        it != barsByName_.end() && (!it->second.Get() || &it->second.Get()->object() == bar))
        barsByName_.erase(it);
    world().Destroy(bar);
    ++tally_.barsRemoved;
}

void UIObjectPanel::Recycle(UIDamage& number) {
    number.object().SetActive(false);
    spareNumbers_.emplace_back(&number);
}

int UIObjectPanel::BarsAlive() const {
    int n = 0;
    for (const auto& ref : _namelist)
        if (const engine::Object* bar = ref.Get(); bar && !bar->IsBeingDestroyed()) ++n;
    return n;
}

void UIObjectPanel::AddDamage(engine::Object* target, std::int32_t damage, DamageType damageType) {
    if (!target) return;
    // A number that ended is used again before a new one is made.
    UIDamage* number = nullptr;
    while (!number && !spareNumbers_.empty()) {
        number = spareNumbers_.back().Get();
        spareNumbers_.pop_back();
        if (number && number->object().IsBeingDestroyed()) number = nullptr;
    }
    if (number) {
        number->object().SetLocalPosition(glm::vec3(0.0f));
        number->object().SetActive(true);
    } else {
        engine::Object* o = MakeFrom(1);
        if (!o) return;
        ++tally_.numbers;
        if ((number = o->GetComponent<UIDamage>()))
            number->InitUIDamage(kUICamera.Get(), target, damage, damageType);
        return;
    }
    ++tally_.numbers;
    number->InitUIDamage(kUICamera.Get(), target, damage, damageType);
}

void UIObjectPanel::AddEffect(engine::Object* target, EffectKind kind) {
    if (!target) return;
    if (kind != EffectKind::MISSION2) return;
    ResourceMgr* resources = ResourceMgr::InstanceIfExists();
    // The bundle names its templates with their extension.
    const std::string path = std::string(kMissionEffectPath) + std::string(engine::kTemplateExtension);
    AssetPtr asset = resources ? resources->LoadFromAssetBundle(kMissionEffectBundle, path) : nullptr;
    const engine::TemplateInfo* info = asset ? asset->templateInfo() : nullptr;
    if (!info) return;
    engine::Object* effect = world().Instantiate(info->builder, info->params);
    if (!effect) return;
    effect->SetParent(&object(), false);
    effect->SetLocalRotation(kIdentity);
    effect->SetLocalScale(glm::vec3(1.0f));
    effect->SetPosition(target->Position() + glm::vec3(0.0f, kMissionEffectHeight, 0.0f));
    effect->SetRotation(kIdentity);
    const auto* particles = effect->GetComponentInChildren<engine::ParticleSystem>(true);
    const float life = particles ? particles->duration : kEffectFallbackLife;
    engine::Ref<engine::Object> ref(effect);
    Invoke(
        "",
        [this, ref] {
            if (engine::Object* o = ref.Get()) world().Destroy(o);
        },
        life);
}

}  // namespace quor
