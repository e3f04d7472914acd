#pragma once

#include <optional>

#include "core/ui/f_component.h"
#include "data/game_table.h"
#include "engine/ref.h"

namespace engine::ui {
class Label;
}

namespace quor {

// The older explore panel "ExplorePanel": back, options, inventory and a start button that asks
// the game server for grade 0 when a stage row is attached to it (none is in our scenes).
class UIExplorePanel : public FComponent {
public:
    UIExplorePanel() : FComponent(TYPE::Panel) {}

    engine::Ref<engine::ui::Label> kTELabel, kTRLabel, kCELabel, kCRLabel, kNameLabel, kDesclLabel,
        kDifficultyLabel;
    std::optional<GameTable::Stage::Param> _stagedata;

    void Renewal(bool) override {}
    void RenewalTopMenu() {}

    void OnClickBack();
    void OnClickOption();
    void OnClickInven();
    void OnClickGameStart();
};

}  // namespace quor
