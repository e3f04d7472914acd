/*
 * Keeps damage counts by name and supplies the colours, text and font sizes of damage numbers. The
 * counts live in one shared DamageCounts, where clearing marks entries as absent instead of
 * erasing them. Of brings an entry back at zero, while at throws for a name that is unknown or
 * cleared.
 */
#include "modes/ui_damage.h"

#include <algorithm>
#include <stdexcept>

#include "engine/format.h"

namespace quor {

int DamageCounts::at(std::string_view name) const {
    const auto it = entries_.find(std::string(name));
    if (it == entries_.end() || !it->second.present) throw std::out_of_range("no damage count of that name");
    return it->second.count;
}

// Entries stay in the map, so references handed out by Of still point to live entries afterwards.
void DamageCounts::clear() {
    for (auto& [name, entry] : entries_) {
        entry.count = 0;
        entry.present = false;
    }
}

DamageCounts::Entry& DamageCounts::Of(const std::string& name) {
    auto [it, made] = entries_.try_emplace(name);
    Entry& e = it->second;
    // Points at the map's own key, which lasts as long as the entry, and not at the caller's
    // string.
    if (made) e.name = &it->first;
    if (!e.present) {
        e.present = true;
        e.count = 0;
    }
    return e;
}

DamageCounts& UIDamage::damageDic() {
    // Created on the first call and shared by all callers.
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
    // Reached only by a value outside the cases above; gives opaque red.
    return Color{1.0f, 0.0f, 0.0f, 1.0f};
}

// Groups thousands: 1234567 becomes "1,234,567", and 0 still shows as "0".
std::string UIDamage::DamageText(std::int32_t damage) { return engine::Format("{0:#,##0}", damage); }

void UIDamage::OnCreate() {
    // The table holds copies, so a size field changed later does not reach it. TakeLookOf
    // therefore copies the table as well as the fields.
    DamageTypeToFontSize = {normal_font_size,       critical_font_size,      superior_font_size,
                            doubledamage_font_size, ignoredefense_font_size, miss_font_size};
}

void UIDamage::TakeLookOf(const UIDamage& from) {
    up_scroll_speed = from.up_scroll_speed;
    damage_offset_pos = from.damage_offset_pos;
    DamageTypeToFontSize = from.DamageTypeToFontSize;
    normal_font_size = from.normal_font_size;
    critical_font_size = from.critical_font_size;
    superior_font_size = from.superior_font_size;
    doubledamage_font_size = from.doubledamage_font_size;
    ignoredefense_font_size = from.ignoredefense_font_size;
    miss_font_size = from.miss_font_size;
}

}  // namespace quor
