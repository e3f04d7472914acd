#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quor {

class BrixaJSONResult;

// What a successful platform login answer hands to the main-server login: the platform user id,
// its ten-digit ID text, the game account number and the login token.
struct BrixaLoginAnswer {
    int32_t userId = 0;
    std::string idText;  // the user id as ten digits, zero-padded; empty for 10 or more characters
    int32_t gameAccountNo = 0;
    std::string loginToken;

    // Success ("ResultCode" 1 and "return_code" 1) with every field readable, else nullopt: a user
    // id that is not plain decimal digits within 32 bits (signs, blanks, other characters, a
    // larger value), or a missing account number or token, is a failed login.
    static std::optional<BrixaLoginAnswer> Read(const BrixaJSONResult& result);
    // Plain decimal digits within the 32-bit signed range.
    static std::optional<int32_t> ParseUserId(std::string_view text);
};

}  // namespace quor
