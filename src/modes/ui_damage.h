#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/vec2.hpp>

#include "battle/hit_display.h"
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/color.h"
#include "modes/ui_object_panel_types.h"

namespace engine {
class Object;
namespace ui {
class Label;
class UiCamera;
}  // namespace ui
}  // namespace engine

namespace quor {

class UIObjectPanel;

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
// character), and ends once its life (lifeSeconds of game time) is over.
class UIDamage : public engine::Cloneable<UIDamage> {
public:
    using DamageType = HitDisplay::DamageType;
    static constexpr float kHeight = 2.5f;
    // The delayed end of a number on no overlay.
    static constexpr const char* kEndCall = "UIDamage.End";

    // Per target name: how many of its numbers are alive. Kept for the whole run.
    static DamageCounts& damageDic();
    // The number's colour; red for a type without one.
    static engine::ui::Color ColorOf(DamageType type);

    float up_scroll_speed = 40.0f;
    std::array<glm::vec2, 4> damage_offset_pos{glm::vec2(-50.0f, 0.0f), glm::vec2(50.0f, 50.0f),
                                               glm::vec2(-50.0f, -50.0f), glm::vec2(50.0f, 0.0f)};
    // By DamageType (Normal .. Miss).
    std::array<int, 6> DamageTypeToFontSize{};
    int normal_font_size = 20;
    int critical_font_size = 25;
    int superior_font_size = 30;
    int doubledamage_font_size = 35;
    int ignoredefense_font_size = 35;
    int miss_font_size = 20;
    engine::Ref<engine::ui::Label> kText;
    engine::Ref<engine::Object> _targetob;
    engine::Ref<engine::ui::UiCamera> _uicamera;
    bool isMyControl_ = false;
    int index_ = 0;
    float f_ = 1.0f;
    std::string targetName_;  // the struck object's name, whose count gives the slot
    // How long a number lives, in game seconds (its template sets UIObjectPanel::kDamageLifeSeconds).
    float lifeSeconds = 0.0f;

    void OnCreate() override;
    void InitUIDamage(engine::ui::UiCamera* uiCamera, engine::Object* object, std::int32_t damage,
                      DamageType type);
    // Its frame (rising and following its target while the target exists; its end once its life
    // has passed) is run by its overlay's frame pass (UIObjectPanel::OnFrame). A number that is on
    // no overlay only ends after its life.
    void OnDestroyed() override;
    // The end of its life: its count drops and it goes (its overlay keeps it for the next number).
    void End();
    // Without an overlay's pass (none, or its overlay went before it): it only ends, after its life.
    void EndOnItsOwn();

    // The number's text: "{0:#,##0}" of the damage (12345 gives "12,345").
    static std::string DamageText(std::int32_t damage);
    // The same into `out` (room for any damage); returns its length.
    static std::size_t DamageText(std::int32_t damage, char (&out)[16]);
    // The font size of the type; 10 for a type without one.
    int FontSizeOf(DamageType type) const;

private:
    friend class UIObjectPanel;
    engine::Ref<UIObjectPanel> panel_;  // the overlay it belongs to
    // Its target's count of live numbers drops (once).
    void Uncount();
    bool counted_ = false;
    DamageCounts::Entry* count_ = nullptr;  // the count of its target's name at its start
    std::int64_t endMicros_ = 0;            // game time of its end
    float lifeConverted_ = 0.0f;            // lifeSeconds as last converted, and that in microseconds
    std::int64_t lifeMicros_ = 0;
    // The text of the damage it last showed as a number (a number used again often shows the same).
    bool digitsKept_ = false;
    std::int32_t digitsDamage_ = 0;
    std::uint8_t digitsLength_ = 0;
    char digits_[16] = {};
    // The label's text stamp when it last showed this number's text (0 for none), and whether
    // that text was "Miss" (else the digits of digitsDamage_).
    std::uint64_t shownStamp_ = 0;
    bool shownMiss_ = false;
    UIObjectPanelTypes::PassEntry pass_;
};

}  // namespace quor
