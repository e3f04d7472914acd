/*
 * Lets the answer dispatch reach the ranking popup through function hooks, so it needs no
 * knowledge of that class. The hooks capture nothing and work only on the screen they are given.
 */
#include "modes/mode_screens.h"

#include "modes/ui_ranking_popup.h"
#include "net/dispatch_screen_hooks.h"

namespace quor {

void ModeScreens::InstallDispatchHooks() {
    DispatchScreenHooks& d = DispatchScreenHooks::Get();
    d.clearRanking = [](FComponent* screen) {
        // The cast gives null for a null screen or one of another type, and the hook then does
        // nothing.
        if (auto* p = dynamic_cast<UIRankingPopup*>(screen)) {
            p->RankingInfoTop.clear();
            p->RankingInfo.clear();
        }
    };
    d.addRanking = [](FComponent* screen, const RankingInfo& row, bool top) {
        // The conditional yields a reference, so the row is added to the popup's own list.
        if (auto* p = dynamic_cast<UIRankingPopup*>(screen))
            (top ? p->RankingInfoTop : p->RankingInfo).push_back(row);
    };
    d.setRankTime = [](FComponent* screen, const engine::DateTime& time) {
        if (auto* p = dynamic_cast<UIRankingPopup*>(screen)) p->SetRankTime(time);
    };
    d.updateRankingResult = [](FComponent* screen) {
        if (auto* p = dynamic_cast<UIRankingPopup*>(screen)) p->DivazudeDevudUpdateRankingResult();
    };
}

}  // namespace quor
