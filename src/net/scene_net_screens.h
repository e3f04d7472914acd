#pragma once

#include <functional>

#include "net/net_screens.h"

namespace quor {

// The connection manager's screens on the scene screen managers (lobby, game, inventory and
// inventory effect), the generic information popup and the localised texts. The title's
// failure handling and the account list's deselection belong to screens built elsewhere: they
// plug in through the two hooks (absent: nothing happens).
class SceneNetScreens : public NetScreens {
public:
    std::function<void()> titleDisConnect;
    std::function<void(int32_t textIndex)> titleConnectionLost;
    std::function<void()> accountListDeSelect;

    bool HasManager(Manager m) override;
    bool IsActive(Manager m, const std::string& name) override;
    void ShowInformation(Manager m, const std::string& name, int32_t textIndex, bool quitOnOk) override;
    void ShowWaiting(Manager m, const std::string& name, int32_t textIndex,
                     const std::string& label) override;
    void SetLabel(Manager m, const std::string& name, const std::string& label) override;
    void Hide(Manager m, const std::string& name) override;
    bool IsActiveUIEffectInventoryPopup() override;
    void HideInventoryScreens(bool alsoInventory) override;
    void BackToAccountList() override;
    std::string Text(int32_t id) override;
    void TitleDisConnect() override;
    void TitleConnectionLost(int32_t textIndex) override;
};

}  // namespace quor
