#pragma once

// The game-mode screens' template builders: the lobby's screen parts (children, a screen's root
// with its clips, labels, buttons, click handlers bound to a screen) and the sprites, textures and
// row names these screens add.

#include <functional>
#include <string>

#include "lobby/screen_parts.h"

namespace engine::ui {
class Sprite;
class Texture;
}  // namespace engine::ui

namespace quor::modebuild {

using screenparts::AddButton;
using screenparts::AddLabel;
using screenparts::Call;
using screenparts::Child;
using screenparts::ScreenRoot;

engine::ui::Sprite* AddSprite(engine::World& w, engine::Object* parent, const std::string& name,
                              const std::string& sprite, float x = 0.0f, float y = 0.0f);
engine::ui::Texture* AddTexture(engine::World& w, engine::Object* parent, const std::string& name,
                                float x = 0.0f, float y = 0.0f);
// The top menu of the reward board and the raid panel: Top/Root/{KeyTime, RaidTicket, StageCoin,
// RaidCoin}.
struct TopMenuLabels {
    engine::ui::Label* keyTime = nullptr;
    engine::ui::Label* raidTicket = nullptr;
    engine::ui::Label* stageCoin = nullptr;
    engine::ui::Label* raidCoin = nullptr;
};
TopMenuLabels AddTopMenu(engine::World& w, engine::Object* root);
// The top menu bound to a panel's key time, raid ticket, stage coin and raid coin labels.
template <class Panel>
void AddTopMenu(engine::World& w, engine::Object* root, Panel* panel) {
    const TopMenuLabels top = AddTopMenu(w, root);
    panel->kTELabel = top.keyTime;
    panel->kTRLabel = top.raidTicket;
    panel->kCELabel = top.stageCoin;
    panel->kCRLabel = top.raidCoin;
}
// Their corner buttons: LT/Root/BackBtn, RT/Root/{OptionBtn, InvenBtn}.
void AddCornerButtons(engine::World& w, engine::Object* root, std::function<void()> back,
                      std::function<void()> option, std::function<void()> inven);
// Row names "Row00", "Row01", ...
std::string RowName(int index);

}  // namespace quor::modebuild
