#pragma once

#include "engine/component.h"
#include "engine/ui/local_ref.h"

namespace engine::ui {
class Label;
class Sprite;
}  // namespace engine::ui

namespace quor {

// A raid record row; no list uses it.
class UIRaidEnterSlot : public engine::Cloneable<UIRaidEnterSlot> {
public:
    engine::ui::LocalRef<engine::ui::Sprite> kSelSpr;
    engine::ui::LocalRef<engine::ui::Label> kLevelLabel;
    engine::ui::LocalRef<engine::ui::Label> kNameLabel;
    engine::ui::LocalRef<engine::ui::Label> kDamageLabel;

    void OnClickSlot() {}
    void UpdateSlot(int) {}
};

}  // namespace quor
