/*
 * Fills slots of two shared hook tables with lambdas that lead into the roulette panel. A caller
 * hands over the screen as a plain FComponent, and each lambda casts it to UIRoulettePanel and
 * does nothing when the cast fails. The lambdas capture nothing, so the panel arrives with each
 * call and no pointer to it is kept here.
 */
#include "modes/roulette_screens.h"

#include <memory>

#include "core/ui/popup_services.h"
#include "modes/reward_info.h"
#include "modes/ui_roulette_panel.h"
#include "net/dispatch_screen_hooks.h"
#include "proto/utf16.h"

namespace quor {

namespace {
// Null for a null screen as well as for another type, so one test at the caller covers both.
UIRoulettePanel* AsPanel(FComponent* screen) { return dynamic_cast<UIRoulettePanel*>(screen); }
}  // namespace

void RouletteScreens::Install() {
    PopupServices& popups = PopupServices::Get();
    // The prompt's OK online: the spin request again, the prompt confirmed.
    popups.sendGambleStart = [](FComponent* screen) {
        if (UIRoulettePanel* p = AsPanel(screen)) p->SendGambleRequest(1);
    };
    // Unlike the dispatch hook of the same name below, this one does not look at
    // bWaitGambleAnswer.
    popups.recieveGambleData = [](FComponent* screen, int32_t resultId, bool random) {
        if (UIRoulettePanel* p = AsPanel(screen)) p->RecieveGambleData(resultId, random);
    };

    DispatchScreenHooks& hooks = DispatchScreenHooks::Get();
    // A prize the roulette did not ask for (the reward board's spin) only stores the coins.
    hooks.recieveGambleData = [](FComponent* screen, int32_t resultId, bool random) {
        if (UIRoulettePanel* p = AsPanel(screen); p && p->bWaitGambleAnswer)
            p->RecieveGambleData(resultId, random);
    };
    hooks.gambleAnswered = [](FComponent* screen) {
        if (UIRoulettePanel* p = AsPanel(screen)) p->GambleAnswered();
    };
    hooks.clearGambleHistory = [](FComponent* screen) {
        if (UIRoulettePanel* p = AsPanel(screen)) p->HistoryRewardList.clear();
    };
    hooks.addGambleHistory = [](FComponent* screen, int32_t rewardBoardId, const std::u16string& time) {
        UIRoulettePanel* p = AsPanel(screen);
        if (!p) return;
        // Records are appended in call order with no check for duplicates, so refilling the list
        // needs clearGambleHistory first.
        auto record = std::make_shared<RewardInfo>();
        record->rewardBoardId_ = rewardBoardId;
        record->dateTimeString_ = Utf16ToUtf8(time);
        p->HistoryRewardList.push_back(std::move(record));
    };
}

}  // namespace quor
