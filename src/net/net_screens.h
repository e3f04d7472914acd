#pragma once

#include <cstdint>
#include <string>

namespace quor {

// What the connection manager's loss handling needs of the screens: the lobby and game screen
// managers' popups by name, the inventory screens, the texts by id and the title's failure
// handling. The default is built on the scene screen managers; tests install a recording double.
class NetScreens {
public:
    enum class Manager { Lobby, Game };

    virtual ~NetScreens() = default;

    // The scene's screen manager exists.
    virtual bool HasManager(Manager m) = 0;
    // The named screen exists under that manager and is active.
    virtual bool IsActive(Manager m, const std::string& name) = 0;
    // Shows the named information popup with TEXT_INDEX := textIndex and its text; with
    // quitOnOk its OK action is the application quit.
    virtual void ShowInformation(Manager m, const std::string& name, int32_t textIndex, bool quitOnOk) = 0;
    // Shows the named waiting popup with TEXT_INDEX := textIndex and the given label.
    virtual void ShowWaiting(Manager m, const std::string& name, int32_t textIndex,
                             const std::string& label) = 0;
    // Sets the label of the named popup when it exists.
    virtual void SetLabel(Manager m, const std::string& name, const std::string& label) = 0;
    virtual void Hide(Manager m, const std::string& name) = 0;
    // Any of the inventory effect manager's "MixerPopup", "StrPopup", "MixFailedResultPopup",
    // "MixSuccessResultPopup", "StrSuccessResultPopup" is active.
    virtual bool IsActiveUIEffectInventoryPopup() = 0;
    // Hides every screen of the inventory effect manager (and, with alsoInventory, of the
    // inventory manager), where they exist.
    virtual void HideInventoryScreens(bool alsoInventory) = 0;
    // The lobby's state when the game server is left: hides "LobbyMainPanel"; when
    // "AccountListPopup" is active hides every popup but it and clears its selection, otherwise
    // hides every popup.
    virtual void BackToAccountList() = 0;
    // The localised text of an id (empty when missing).
    virtual std::string Text(int32_t id) = 0;
    // The title's connection-failure handling.
    virtual void TitleDisConnect() = 0;
    // The title's notice of a main connection lost after it was made (text textIndex; its OK
    // quits the application). Nothing where the title does not handle it.
    virtual void TitleConnectionLost(int32_t textIndex) { (void)textIndex; }
};

}  // namespace quor
