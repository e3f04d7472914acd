#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/expected.h"
#include "platform/brixa_const.h"
#include "platform/samples/sample_page.h"

namespace quor {

class BrixaJSONResult;

// The sample's user page: log in with one of fourteen providers, log out, disconnect, change the
// provider, add partners to the logged-in account and overwrite, load or cancel them, and read
// the account information.
class LoginScreen : public SamplePage {
public:
    enum class UIMode : int { NORMAL = 0, LOGIN = 1, CHANGE = 2, ADD = 3 };
    struct Type {
        LoginProviderType type;
        std::string name;
    };
    struct AddPartner : Type {
        int32_t gameAccountNo = 0;
        bool isEnd = false;
    };

    LoginScreen();

    UIMode mode = UIMode::NORMAL;
    std::array<Type, 14> types;
    std::vector<AddPartner> addPartners;

    void OnDebugDraw() override;

    using Action = std::function<engine::Status(std::function<void(const BrixaJSONResult&)>)>;
    // Runs an SDK action marked in flight; `before` changes the state before the completion,
    // which clears the flag and logs the answer.
    void RequestToSDK(const Action& action, std::function<void(const BrixaJSONResult&)> before = {});

private:
    void OnGUINormal(MainScreen& main);
    void OnGUISelect(MainScreen& main);
    void Choose(MainScreen& main, const Type& entry);
};

}  // namespace quor
