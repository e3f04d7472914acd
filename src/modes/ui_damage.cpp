#include "modes/ui_damage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "battle/character_action_state.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/ui_object_panel.h"

namespace quor {

int DamageCounts::at(std::string_view name) const {
    const auto it = entries_.find(std::string(name));
    if (it == entries_.end() || !it->second.present) throw std::out_of_range("no damage count of that name");
    return it->second.count;
}

void DamageCounts::clear() {
    for (auto& [name, entry] : entries_) {
        entry.count = 0;
        entry.present = false;
    }
}

DamageCounts::Entry& DamageCounts::Of(const std::string& name) {
    auto [it, made] = entries_.try_emplace(name);
    Entry& e = it->second;
    if (made) e.name = &it->first;
    if (!e.present) {
        e.present = true;
        e.count = 0;
    }
    return e;
}

DamageCounts& UIDamage::damageDic() {
    static DamageCounts dic;
    return dic;
}

engine::ui::Color UIDamage::ColorOf(DamageType type) {
    using engine::ui::Color;
    switch (type) {
        case DamageType::Normal:
        case DamageType::Miss:
            return Color::FromBytes(229, 138, 0);
        case DamageType::Critical:
            return Color::FromBytes(1, 127, 203);
        case DamageType::Superior:
            return Color::FromBytes(0, 242, 147);
        case DamageType::DoubleDamage:
            return Color::FromBytes(210, 49, 215);
        case DamageType::IgnoreDefense:
            return Color::FromBytes(255, 248, 249);
    }
    return Color{1.0f, 0.0f, 0.0f, 1.0f};
}

std::size_t UIDamage::DamageText(std::int32_t damage, char (&out)[16]) {
    // "{0:#,##0}" of an integer: its digits in groups of three with ",", a minus sign before;
    // written from the last digit backwards (at most 14 characters).
    std::uint32_t v =
        damage < 0 ? 0u - static_cast<std::uint32_t>(damage) : static_cast<std::uint32_t>(damage);
    char text[16];
    char* at = text + sizeof(text);
    for (int group = 0;; ++group) {
        if (group == 3) {
            *--at = ',';
            group = 0;
        }
        *--at = static_cast<char>('0' + v % 10);
        v /= 10;
        if (v == 0) break;
    }
    if (damage < 0) *--at = '-';
    const auto len = static_cast<std::size_t>(text + sizeof(text) - at);
    std::memcpy(out, at, len);
    return len;
}

std::string UIDamage::DamageText(std::int32_t damage) {
    char text[16];
    return std::string(text, DamageText(damage, text));
}

void UIDamage::OnCreate() {
    DamageTypeToFontSize = {normal_font_size,       critical_font_size,      superior_font_size,
                            doubledamage_font_size, ignoredefense_font_size, miss_font_size};
}

int UIDamage::FontSizeOf(DamageType type) const {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(DamageTypeToFontSize.size())
               ? DamageTypeToFontSize[static_cast<std::size_t>(i)]
               : 10;
}

void UIDamage::InitUIDamage(engine::ui::UiCamera* uiCamera, engine::Object* target, std::int32_t damage,
                            DamageType type) {
    index_ = 0;
    _targetob = target;
    _uicamera = uiCamera;
    UIObjectPanel* panel = panel_.Get();
    if (!panel || &panel->object() != object().Parent()) {
        if (panel) panel->UntrackNumber(*this);  // moved off that overlay
        panel = UIObjectPanel::Of(object());
        panel_ = panel;
    }
    DamageCounts::Entry* counted = panel ? panel->BeginNumber(*this, target) : nullptr;
    if (engine::ui::Label* text = kText.Get()) {
        // A number used again often shows what it showed: the label is laid out only for a change,
        // and its text is not even read while it still has the stamp it had with that text.
        const bool miss = type == DamageType::Miss;
        if (!shownStamp_ || text->TextStamp() != shownStamp_ || shownMiss_ != miss ||
            (!miss && digitsDamage_ != damage)) {
            if (!miss && (!digitsKept_ || digitsDamage_ != damage)) {
                digitsLength_ = static_cast<std::uint8_t>(DamageText(damage, digits_));
                digitsDamage_ = damage;
                digitsKept_ = true;
            }
            const std::string_view shown =
                miss ? std::string_view("Miss") : std::string_view(digits_, digitsLength_);
            if (text->Text() != shown) text->SetText(std::string(shown));
            shownStamp_ = text->TextStamp();
            shownMiss_ = miss;
        }
        text->SetColor(ColorOf(type));
        if (const int size = FontSizeOf(type); text->FontSize() != std::max(size, 1)) text->SetFontSize(size);
    }
    f_ = 1.0f;
    if (target)
        targetName_ = target->name();  // copied into the room it has, no string between
    else
        targetName_.clear();
    // The slot: how many numbers of the target's name are alive, mod 4 (an object without a name
    // counts with the others that have none).
    DamageCounts::Entry& count = counted ? *counted : damageDic().Of(targetName_);
    index_ = count.count % 4;
    count.count += 1;
    count_ = &count;
    counted_ = true;
    // A number used again starts as a new one would.
    isMyControl_ = false;
    if (const auto* state = target ? target->GetComponent<CharacterActionState>() : nullptr)
        isMyControl_ = state->IS_MY_CONTROL();
    // The number lives exactly lifeSeconds of game time (none below 0).
    const float life = std::max(lifeSeconds, 0.0f);
    engine::World& w = world();
    if (life != lifeConverted_) {
        lifeConverted_ = life;
        lifeMicros_ = engine::Clock::ToMicros(life);
    }
    endMicros_ = w.clock().GameTimeMicros() + lifeMicros_;
    pass_.stage = w.StageCount();
    if (panel)
        panel->TrackNumber(*this);
    else
        EndOnItsOwn();  // on no overlay (no frame pass runs it)
}

void UIDamage::EndOnItsOwn() {
    const std::int64_t left = endMicros_ - world().clock().GameTimeMicros();
    CancelInvoke(kEndCall);
    Invoke(
        kEndCall,
        [this] {
            if (counted_) End();
        },
        left > 0 ? static_cast<float>(static_cast<double>(left) / 1e6) : 0.0f);
}

void UIDamage::Uncount() {
    if (!counted_) return;
    counted_ = false;
    // An entry emptied since (clear()) is not counted in.
    if (count_ && count_->present && count_->count > 0) count_->count -= 1;
}

void UIDamage::End() {
    Uncount();
    _targetob.Reset();
    if (UIObjectPanel* panel = panel_.Get()) {
        panel->EndNumber(*this);
    } else {
        world().Destroy(&object());
    }
}

// A number that goes with its scene before its end.
void UIDamage::OnDestroyed() {
    Uncount();
    if (UIObjectPanel* panel = panel_.Get()) panel->UntrackNumber(*this);
}

}  // namespace quor
