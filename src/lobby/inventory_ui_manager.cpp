/*
 * Passes the two-argument ShowUI of both inventory managers on to FManager with its third argument
 * true, and fills in test data when a scene is prepared without a character.
 */
#include "lobby/inventory_ui_manager.h"

#include "data/game_info.h"
#include "lobby/inventory_effect_ui_manager.h"
#include "lobby/item_screen_support.h"

namespace quor {

namespace {
// "LobbyMainPanel" shown through an inventory manager also schedules the (empty) character call.
template <class M>
void ScheduleShowChar(M* manager, const std::string& name, float waitTime) {
    if (name != "LobbyMainPanel") return;
    // The Ref is asked again after the delay, so nothing is called if it yields null by then.
    engine::Ref<M> ref(manager);
    manager->Invoke(
        "InvokeShowChar",
        [ref] {
            if (M* m = ref.Get()) m->InvokeShowChar();
        },
        waitTime);
}
}  // namespace

void InventoryUIManager::OnPrepare() {
    FManager::OnPrepare();
    GameInfo* info = GameInfo::Instance();
    // CharData is tested first, so a character that is already loaded is left alone.
    if (info && !info->CharData && !itemscreens::ConnectServer() && itemscreens::TestSinglePlay()) {
        info->TestData();
        info->TestAccountCharData(eCLASS_TYPE::CLASS_Sorcerer);
    }
}

FComponent* InventoryUIManager::ShowUI(const std::string& name, float waitTime) {
    ScheduleShowChar(this, name, waitTime);
    return FManager::ShowUI(name, waitTime, true);
}

FComponent* InventoryEffectUIManager::ShowUI(const std::string& name, float waitTime) {
    ScheduleShowChar(this, name, waitTime);
    return FManager::ShowUI(name, waitTime, true);
}

}  // namespace quor
