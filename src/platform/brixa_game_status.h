#pragma once

#include <cstdint>

#include "platform/brixa_const.h"

namespace quor {

// The process-wide status of the platform login: whether the SDK was initialised, and the game
// account number and login provider of the current platform login (0 and NONE when none).
class BrixaGameStatus {
public:
    static BrixaGameStatus& GetInstance();

    bool SDKInitialized = false;
    int32_t GameAccountNo = 0;
    LoginProviderType CurLoginProviderType = LoginProviderType::NONE;

    void UpdateGameAccountNo(int32_t gameAccountNo) { GameAccountNo = gameAccountNo; }
    bool IsLogon() const { return GameAccountNo != 0; }
    void SelectLoginProvider(LoginProviderType type) { CurLoginProviderType = type; }
    void reset() {
        GameAccountNo = 0;
        CurLoginProviderType = LoginProviderType::NONE;
    }
};

}  // namespace quor
