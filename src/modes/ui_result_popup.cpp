/*
 * Builds a result popup with a win view and a lose view, and leaves the battle once, either by a
 * click or when the countdown ends. Both paths run OnClickOK, and isClicked_ is the latch they
 * share.
 */
#include "modes/ui_result_popup.h"

#include "core/qlog.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/ui/texture.h"
#include "engine/world.h"
#include "lobby/lobby_screen_support.h"
#include "lobby/screen_parts.h"
#include "modes/battle_ui.h"
#include "modes/result_actions.h"

namespace quor {

using namespace resultactions;

// Both views are created under one root, and their buttons call the same OnClickOK, which asks
// DungeonWin for the outcome instead of relying on which button was pressed.
engine::Object* UIResultPopup::Build(const BattleUISite& site, engine::Object* parent) {
    using namespace screenparts;
    engine::World& w = site.world;
    engine::Object* root = BuildRoot(w, parent, kName, 60);
    auto* p = root->AddComponent<UIResultPopup>();
    engine::Object* win = Child(w, root, "Main");
    p->kWin = win;
    p->kCoinTypeTex = Child(w, win, "CoinTypeTex", -100.0f, 0.0f)->AddComponent<engine::ui::Texture>();
    p->kIconTex = Child(w, win, "IconTex", 100.0f, 0.0f)->AddComponent<engine::ui::Texture>();
    p->kText = AddLabel(w, win, "Text", 0.0f, -100.0f);
    AddButton(w, win, "OKBtn", Call(p, &UIResultPopup::OnClickOK), 0.0f, -260.0f);
    engine::Object* lose = Child(w, root, "Img");
    p->kLose = lose;
    AddButton(w, lose, "Lose", Call(p, &UIResultPopup::OnClickOK), 0.0f, -260.0f);
    return root;
}

void UIResultPopup::SetUIActive(bool active, float waitTime, bool animate) {
    OpenRules rules;
    rules.timeScale = kTimeScale;
    rules.ignoreWhenOpen = false;
    rules.clearCharacters = false;
    rules.clipInFreeMode = true;
    OpenOrClose(active, waitTime, animate, rules);
}

void UIResultPopup::OnFrame() {
    // Frames on which CountdownTick reports no tick do nothing, so the log line and the limit test
    // run once per tick. After a click the countdown is no longer advanced.
    if (isClicked_ || !CountdownTick()) return;
    QLOG(Level2, "sec:{}", second_index_);
    if (second_index_ >= buttonWaitSecond) {
        OnClickOK();
        isClicked_ = true;
    }
}

void UIResultPopup::OnClickOK() {
    if (isClicked_) return;
    const eDungeonWin d = DungeonWin();
    // Set before anything is loaded or sent, so a second click or the end of the countdown cannot
    // leave the battle twice.
    isClicked_ = true;
    lobbyscreens::PlayClick();
    if (Offline()) {
        LoadLobby(false);
        return;
    }
    OnlineOk(d, true);
}

}  // namespace quor
