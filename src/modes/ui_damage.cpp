#include "modes/ui_damage.h"

#include "battle/character_action_state.h"
#include "engine/camera.h"
#include "engine/clip_player.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/ui_object_panel.h"

namespace quor {

std::unordered_map<std::string, int>& UIDamage::damageDic() {
    static std::unordered_map<std::string, int> dic;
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

std::string UIDamage::DamageText(std::int32_t damage) {
    // "{0:#,##0}" of an integer: its digits in groups of three with ",", a minus sign before.
    char digits[16];
    int n = 0;
    std::uint32_t v =
        damage < 0 ? 0u - static_cast<std::uint32_t>(damage) : static_cast<std::uint32_t>(damage);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::string out;
    out.reserve(static_cast<std::size_t>(n + n / 3 + 1));
    if (damage < 0) out += '-';
    for (int i = n - 1; i >= 0; --i) {
        out += digits[i];
        if (i > 0 && i % 3 == 0) out += ',';
    }
    return out;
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
        panel = UIObjectPanel::Of(object());
        panel_ = panel;
    }
    if (target && panel) panel->PlaceOver(object(), *target, kHeight, {});
    if (engine::ui::Label* text = kText.Get()) {
        text->SetText(type == DamageType::Miss ? std::string("Miss") : DamageText(damage));
        text->SetColor(ColorOf(type));
        text->SetFontSize(FontSizeOf(type));
    }
    f_ = 1.0f;
    targetName_ = target ? target->name() : std::string();
    auto& dic = damageDic();
    if (auto it = dic.find(targetName_); it != dic.end()) {
        index_ = it->second % 4;
        it->second += 1;
    } else {
        dic.emplace(targetName_, 1);
    }
    counted_ = true;
    // A number used again starts as a new one would.
    isMyControl_ = false;
    if (const auto* state = target ? target->GetComponent<CharacterActionState>() : nullptr)
        isMyControl_ = state->IS_MY_CONTROL();
    // The number lives exactly its clip's length (0 without a clip).
    float life = 0.0f;
    if (auto* clips = object().GetComponent<engine::ClipPlayer>(); clips && clips->ClipCount() > 0) {
        clips->Play(0);
        life = clips->Clips().front().length;
    }
    endMicros_ = world().clock().GameTimeMicros() + engine::Clock::ToMicros(life);
}

void UIDamage::OnFrame() {
    const engine::Clock& clock = world().clock();
    if (clock.FrameGameTimeMicros() >= endMicros_) {
        End();
        return;
    }
    const engine::Object* target = _targetob.Get();
    if (!target) return;
    f_ += clock.DeltaSeconds() * up_scroll_speed;
    Place(*target);
}

void UIDamage::Uncount() {
    if (!counted_) return;
    counted_ = false;
    auto& dic = damageDic();
    if (auto it = dic.find(targetName_); it != dic.end() && it->second > 0) it->second -= 1;
}

void UIDamage::End() {
    Uncount();
    _targetob.Reset();
    if (UIObjectPanel* panel = panel_.Get())
        panel->Recycle(*this);
    else
        world().Destroy(&object());
}

void UIDamage::Place(const engine::Object& target) {
    UIObjectPanel* panel = panel_.Get();
    if (!panel) return;
    glm::vec2 offset(0.0f);
    if (!isMyControl_ && index_ >= 0 && index_ < static_cast<int>(damage_offset_pos.size()))
        offset = damage_offset_pos[static_cast<std::size_t>(index_)];
    offset.y += f_;
    panel->PlaceOver(object(), target, kHeight, offset);
}

// A number that goes with its scene before its end.
void UIDamage::OnDestroyed() { Uncount(); }

}  // namespace quor
