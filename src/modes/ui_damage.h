#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "battle/hit_display.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
namespace ui {
class UiCamera;
}  // namespace ui
}  // namespace engine

namespace quor {

// Per target name: how many of its numbers are alive. Each name's entry stays in its place for the
// whole run (clear() empties the entries where they are), so a number keeps the entry it counted
// in, and a caller may keep an entry for a name it sees often.
class DamageCounts {
public:
    struct Entry {
        int count = 0;
        bool present = false;               // counted since the last clear()
        const std::string* name = nullptr;  // the entry's own name
    };
    // The count of a name counted since the last clear(); std::out_of_range for another name.
    int at(std::string_view name) const;
    // Every name goes, as if none had been counted.
    void clear();
    // The entry of the name, present (at 0 when it was not).
    Entry& Of(const std::string& name);

private:
    std::unordered_map<std::string, Entry> entries_;
};

// One damage number of the overlay: it rises from 2.5 units above the struck object, offset by
// its slot (how many numbers of that object's name are alive, mod 4; none on the player's own
// character), and ends once its life (lifeSeconds of game time) is over. As a component it is the
// damage number template's ("Damage"): the overlay takes the look its numbers start from
// (UIObjectPanel::numberLook) from the template's UIDamage once, and keeps the numbers themselves
// as plain records that it draws itself (no scene object a number); a UIDamage is also what the
// overlay shows of one of them (UIObjectPanel::Numbers).
class UIDamage : public engine::Cloneable<UIDamage> {
public:
    using DamageType = HitDisplay::DamageType;
    static constexpr float kHeight = 2.5f;
    static constexpr float kLifeSeconds = 1.0f;

    // Per target name: how many of its numbers are alive. Kept for the whole run.
    static DamageCounts& damageDic();
    // The number's colour; red for a type without one.
    static engine::ui::Color ColorOf(DamageType type);

    float up_scroll_speed = 40.0f;
    std::array<glm::vec2, 4> damage_offset_pos{glm::vec2(-50.0f, 0.0f), glm::vec2(50.0f, 50.0f),
                                               glm::vec2(-50.0f, -50.0f), glm::vec2(50.0f, 0.0f)};
    // By DamageType (Normal .. Miss): the six fields below as OnCreate copies them.
    std::array<int, 6> DamageTypeToFontSize{20, 25, 30, 35, 35, 20};
    int normal_font_size = 20;
    int critical_font_size = 25;
    int superior_font_size = 30;
    int doubledamage_font_size = 35;
    int ignoredefense_font_size = 35;
    int miss_font_size = 20;
    engine::Ref<engine::Object> _targetob;
    engine::Ref<engine::ui::UiCamera> _uicamera;
    bool isMyControl_ = false;
    int index_ = 0;
    float f_ = 1.0f;
    std::string targetName_;  // the struck object's name, whose count gives the slot
    // How long a number lives, in game seconds: the length of its template's clip (the overlay
    // sets it in numberLook).
    float lifeSeconds = kLifeSeconds;

    // What the number shows: its text ("Miss" or the damage), colour and font size, and where
    // (its world position, on the overlay camera's plane).
    std::string text;
    engine::ui::Color color;
    int fontSize = 0;
    glm::vec3 position{0.0f};
    // Its place among the numbers its overlay made (from 1): the same number has the same one.
    std::uint64_t serial = 0;

    // The creation step: the six per-type size fields into DamageTypeToFontSize.
    void OnCreate() override;
    // The look of `from` (its offsets, the six size fields and DamageTypeToFontSize, its rise
    // speed) in place of this one's.
    void TakeLookOf(const UIDamage& from);

    // The number's text: "{0:#,##0}" of the damage (12345 gives "12,345").
    static std::string DamageText(std::int32_t damage);
    // The font size of the type; 10 for a type without one.
    int FontSizeOf(DamageType type) const {
        const auto i = static_cast<std::size_t>(type);
        return i < DamageTypeToFontSize.size() ? DamageTypeToFontSize[i] : 10;
    }
};

}  // namespace quor
