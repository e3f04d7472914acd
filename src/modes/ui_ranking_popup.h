#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "engine/ui/color.h"
#include "proto/msg_sub_records.h"

namespace engine {
class Object;
struct DateTime;
}  // namespace engine
namespace engine::ui {
class Label;
}

namespace quor {

class UIRankingSlot;

// The tower ranking popup "RankingPopup": the top rows and the rows around the player, filled from
// the ranking answer's records, and the time the server made the ranking. It sends nothing; the
// lobby's ranking button asks for the ranking.
class UIRankingPopup : public FComponent {
public:
    UIRankingPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::Object> kBack;
    engine::Ref<engine::ui::Label> kRankTimeLabel;
    engine::ui::Color kDefaultTextColor = engine::ui::Color::White();
    engine::ui::Color kMyTextColor = engine::ui::Color::White();
    engine::ui::Color kTop3TextColor = engine::ui::Color::White();
    // The records of the last answer: the top list and the rows around the player.
    std::vector<quor::RankingInfo> RankingInfoTop;
    std::vector<quor::RankingInfo> RankingInfo;
    std::vector<engine::Ref<UIRankingSlot>> RankingInfoTopSlots;
    std::vector<engine::Ref<UIRankingSlot>> RankingInfoSlots;
    int Aniindex = 0;
    bool bRoutine = false;
    double sendRefreshTime_ = 0.0;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Renewal(bool bChildren) override;
    void OnClickClose() override;
    void OnFrame() override;

    // Text 3036 with the year, month, day, hour and minute of the time.
    void SetRankTime(const engine::DateTime& dt);
    // Fills both row lists from the records.
    void DivazudeDevudUpdateRankingResult();
    void OnClickBack();
    void OnClickOption();

private:
    // The expiry of the character's first key, as the lobby's top menus keep it.
    void RenewalTopMenu();
    // Places the records with a rank on the rows in order; returns the number of rows used.
    std::size_t FillRows(const std::vector<quor::RankingInfo>& records,
                         const std::vector<engine::Ref<UIRankingSlot>>& rows, bool top);
};

}  // namespace quor
