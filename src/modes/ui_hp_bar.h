#pragma once

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "modes/ui_object_panel_types.h"

namespace engine {
class Camera;
class Object;
namespace ui {
class Label;
class Sprite;
class UiCamera;
}  // namespace ui
}  // namespace engine

namespace quor {

class UIObjectPanel;

// One HP bar of the overlay: over its object (3 units above it, every frame), or for a boss fixed
// on the overlay with the boss's name and numbers.
class UIHPBar : public engine::Cloneable<UIHPBar> {
public:
    static constexpr int kBossNameText = 5045;
    static constexpr float kHeight = 3.0f;
    static constexpr float kBossY = 204.0f;
    enum class SpawnType : int { Normal = 0, Boss = 1 };

    engine::Ref<engine::ui::Sprite> kBG;
    engine::Ref<engine::ui::Sprite> kFG;
    engine::Ref<engine::ui::Label> kName;
    engine::Ref<engine::ui::Label> kHPLabel;
    SpawnType type = SpawnType::Normal;
    engine::Ref<engine::Object> _targetob;
    engine::Ref<engine::ui::UiCamera> _uicamera;

    void InitUIHP(engine::ui::UiCamera* uiCamera, engine::Object* object, std::int32_t now, std::int32_t max,
                  int spawnType, const std::string& name);
    // Its frame (a bar that is not a boss bar follows its object while the object exists) is run
    // by its overlay's frame pass (UIObjectPanel::OnFrame).
    void OnDestroyed() override;

    // The fill of now / max; a maximum of 0 fills nothing (no division by zero).
    static float Fill(std::int32_t now, std::int32_t max);

private:
    friend class UIObjectPanel;
    engine::Ref<UIObjectPanel> panel_;  // the overlay it belongs to
    UIObjectPanelTypes::PassEntry pass_;
};

}  // namespace quor
