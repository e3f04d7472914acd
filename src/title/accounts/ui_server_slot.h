#pragma once

#include <map>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

// One row of the server list, on the row object the list copies; its widgets are the row's
// children kServerName, kRedSprite and kBlueSprite, and the row's own button.
class UIServerSlot : public engine::Cloneable<UIServerSlot> {
public:
    enum class eServer : int { Red = 0, Blue = 1, None = 2 };
    // SeverDefine.TEST_WOLRD: the world asked for while ConnectWorldServer is off.
    static constexpr int kTestWorld = 1;

    engine::Ref<engine::Object> parentObj_;
    int serverIndex_ = 0;
    eServer serverColor_ = eServer::Red;
    bool isPushButton_ = false;

    void OnCreate() override;
    int SERVER_INDEX() const { return serverIndex_; }
    void SERVER_INDEX(int index);
    void UpdateSlot(int index) { SERVER_INDEX(index); }
    void OnClick();

    static const char* EnumToServerStr(eServer s);
    static eServer FindKeyByValue(const std::map<eServer, std::string>& dictionary, const std::string& text);

private:
    void ShowColour(eServer colour);
    bool filled_ = false;
};

}  // namespace quor
