/*
 * Runs a timed buff icon in two phases, a countdown drawn as a shrinking fill and then a fade of
 * the icon. SetBuff starts both timers, shows the object and adds the buff to the character;
 * OnFrame advances one phase at a time and finally hides the object and removes the buff. _bOntime
 * spans both phases and is what the indicator reports.
 */
#include "modes/ui_buff_unit.h"

#include <algorithm>

#include "data/game_info.h"
#include "engine/object.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"

namespace quor {

namespace {

CharData* Character() {
    GameInfo* info = GameInfo::InstanceIfExists();
    return info ? info->CharData.get() : nullptr;
}

}  // namespace

void UIBuffUnit::CollectSprites() {
    sprs_.clear();
    // The order matters: the other methods take index 0 as the unit's own icon and index 1 as its
    // Fill child.
    for (engine::ui::Sprite* s : object().GetComponentsInChildren<engine::ui::Sprite>(true))
        sprs_.emplace_back(s);
}

void UIBuffUnit::SetBuff(float seconds, eBuffType type) {
    _nowtime = _maxtime = seconds;
    _bOntime = true;
    _fadeouttime = _fadeoutmaxtime = kFadeOutSeconds;
    CollectSprites();
    if (sprs_.size() >= 2) {
        if (engine::ui::Sprite* icon = sprs_[0].Get()) icon->SetAlpha(INIT_ALPHA);
        if (engine::ui::Sprite* fill = sprs_[1].Get()) fill->SetFillAmount(1.0f);
    }
    object().SetActive(true);
    buffType = type;
    // Called after _bOntime is set, so an indicator read during AddBuff already reports on.
    // Without a character the icon still runs its course.
    if (CharData* c = Character()) c->AddBuff(type);
}

void UIBuffUnit::OnFrame() {
    if (!_bOntime) return;
    const float dt = world().clock().DeltaSeconds();
    // With fewer than two sprites nothing is drawn, but the timers run on and the buff still ends.
    const bool drawn = sprs_.size() >= 2;
    if (_nowtime > 0.0f) {
        _nowtime -= dt;
        if (engine::ui::Sprite* fill = drawn ? sprs_[1].Get() : nullptr)
            fill->SetFillAmount(_maxtime > 0.0f ? _nowtime / _maxtime : 0.0f);
        // The fade starts on the next frame at the earliest; time by which the countdown
        // overshoots zero is not taken off it.
        return;
    }
    _fadeouttime -= dt;
    const float left = _fadeouttime / kFadeOutSeconds;
    if (engine::ui::Sprite* icon = drawn ? sprs_[0].Get() : nullptr)
        icon->SetAlpha(std::min(INIT_ALPHA, left));
    if (left > 0.0f) return;
    // Cleared before DelBuff, so an indicator read during that call already reports off.
    _bOntime = false;
    object().SetActive(false);
    if (CharData* c = Character()) c->DelBuff(buffType);
}

void UIBuffUnit::InitItem(int index, int count) {
    _index = index;
    _count = count;
    _bOntime = false;
    _nowtime = _maxtime = 1.0f;
    CollectSprites();
}

void UIBuffUnit::OnClickItem() {
    if (_bOntime || _count <= 0) return;
    --_count;
    _bOntime = true;
    _nowtime = _maxtime;
}

CharData::BuffIndicator UIBuffUnit::Indicator(UIBuffUnit* unit) {
    // No unit gives a null indicator, not one that reports off.
    if (!unit) return nullptr;
    // A unit destroyed with its scene reads as off: the record may outlive the battle.
    engine::Ref<UIBuffUnit> ref(unit);
    return [ref] {
        const UIBuffUnit* u = ref.Get();
        return u && u->IS_ON();
    };
}

engine::Object* UIBuffUnit::Build(engine::Object* parent, const std::string& name) {
    engine::World& w = parent->world();
    engine::Object* o = w.CreateObject(name, parent);
    auto* icon = o->AddComponent<engine::ui::Sprite>();
    icon->SetAtlasName("Game");
    // Every name other than "BuffSpr_00" gets the defence picture.
    icon->SetSpriteName(name == "BuffSpr_00" ? "buff_attack" : "buff_defense");
    icon->SetSize(64.0f, 64.0f);
    icon->SetDepth(40);
    auto* fill = w.CreateObject("Fill", o)->AddComponent<engine::ui::Sprite>();
    fill->SetAtlasName("Game");
    fill->SetSpriteName("buff_fill");
    fill->SetSize(64.0f, 64.0f);
    fill->SetDepth(41);
    fill->SetType(engine::ui::BasicSprite::Type::Filled);
    o->AddComponent<UIBuffUnit>();
    o->SetActive(false);
    return o;
}

}  // namespace quor
