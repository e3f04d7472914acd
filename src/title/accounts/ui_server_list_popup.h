#pragma once

#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class FList;

// "ServerListPopup": the worlds of the PC game (the game table's server list) whose colour is
// red or blue (and "None" too with NoneServer); a tap asks for the account's characters there.
class UIServerListPopup : public FComponent {
public:
    UIServerListPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<FList> _listInstance;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override {}
    void Renewal(bool bChildren) override;

    void OnClickBack();

    // The world indexes of the rows shown, in sheet order.
    static std::vector<int> ShownServers();

private:
    void UpdateRow(int index, engine::Object& row);
};

}  // namespace quor
