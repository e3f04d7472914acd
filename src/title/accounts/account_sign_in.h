#pragma once

#include <cstdint>

namespace quor {

class BrixaJSONResult;

// Adding an account to an empty slot: the sign-up popup (ID and password) in the Korean edition
// and with the socket server, the platform login otherwise; and the platform's login and logout
// answers, which hand the login over to the main server.
class AccountSignIn {
public:
    static constexpr int32_t kLoginCancelled = 100202;
    static constexpr int32_t kLoginFailedTextId = 1982;

    // The add-account button of the row of slot `index`.
    static void AddAccount(int index);
    // The platform login answer for the slot `index`.
    static void OnLoginAnswer(int index, const BrixaJSONResult& result);
    static void OnLogoutAnswer(const BrixaJSONResult& result);
};

}  // namespace quor
