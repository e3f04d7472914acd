/*
 * Sets up an HP bar for a target and hands it to the overlay that drives it. InitUIHP finds the
 * overlay above the bar, registers the bar there, and writes the fill and, for a boss, the name
 * and numbers. OnDestroyed takes the bar off the overlay again.
 */
#include "modes/ui_hp_bar.h"

#include "core/localize_string.h"
#include "engine/camera.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_camera.h"
#include "engine/world.h"
#include "modes/ui_object_panel.h"

namespace quor {

float UIHPBar::Fill(std::int32_t now, std::int32_t max) {
    if (max == 0) return 0.0f;
    // The casts come before the division: 30 of 120 gives 0.25, where whole numbers would give 0.
    // The result is not clamped here.
    return static_cast<float>(now) / static_cast<float>(max);
}

void UIHPBar::InitUIHP(engine::ui::UiCamera* uiCamera, engine::Object* target, std::int32_t now,
                       std::int32_t max, int spawnType, const std::string& name) {
    _targetob = target;
    _uicamera = uiCamera;
    UIObjectPanel* panel = panel_.Get();
    // The remembered overlay counts only while it is the bar's direct parent. Otherwise the bar
    // leaves the old overlay before it joins the new one, so that two overlays do not both track
    // it.
    if (!panel || &panel->object() != object().Parent()) {
        if (panel) panel->UntrackBar(*this);  // moved off that overlay
        panel = UIObjectPanel::Of(object());
        panel_ = panel;
    }
    const bool boss = spawnType == static_cast<int>(SpawnType::Boss);
    if (panel) panel->BeginBar(*this, target, !boss);
    if (boss) {
        type = SpawnType::Boss;
        if (engine::ui::Label* label = kName.Get()) {
            const auto text = LocalizeString::Instance().GetText(kBossNameText);
            label->SetText(engine::Format(text.value_or(std::string()), name));
        }
        if (engine::ui::Label* label = kHPLabel.Get()) label->SetText(engine::Format("{0}/{1}", now, max));
        object().SetLocalPosition(glm::vec3(0.0f, kBossY, 0.0f));
    }
    if (engine::ui::Sprite* fg = kFG.Get()) fg->SetFillAmount(Fill(now, max));
}

void UIHPBar::OnDestroyed() {
    if (UIObjectPanel* panel = panel_.Get()) panel->UntrackBar(*this);
}

}  // namespace quor
