#pragma once

#include "engine/ref.h"
#include "modes/result_popup_base.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Label;
class Texture;
}  // namespace engine::ui

namespace quor {

struct BattleUISite;

// The older stage result of the battle screens, of the same family as "GameRewardsResultPopup":
// no reward list and no automatic replay. While open the game runs at time scale 0.01 and a
// 6000-tick countdown on real time writes each tick to the debug log and presses OK at its end.
// OK offline always goes to the lobby; online it returns through the item info, reports a lost
// stage run as left (zone 255) or ends a lost tower battle. No screen of the game opens it: the
// battle's screen manager makes it from its template "ResultPopup" when that name is shown.
class UIResultPopup : public ResultPopupBase {
public:
    static constexpr const char* kName = "ResultPopup";
    static constexpr int kWaitSeconds = 6000;
    static constexpr float kTimeScale = 0.01f;

    UIResultPopup() : ResultPopupBase(kWaitSeconds) {}

    // "Main" (the win view with "OKBtn"), "Img" (the lose view with "Lose", which runs OK), the
    // coin type and icon textures and the text label that nothing fills.
    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

    // Nothing uses these.
    engine::Ref<engine::ui::Texture> kCoinTypeTex;
    engine::Ref<engine::ui::Texture> kIconTex;
    engine::Ref<engine::ui::Label> kText;

    void SetUIActive(bool active, float waitTime, bool animate) override;
    void OnFrame() override;
    void OnClickOK();
};

}  // namespace quor
