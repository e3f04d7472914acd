/*
 * Turns a platform answer into the fields the login needs, all or nothing. Read checks both result
 * codes first, then the user id through ParseUserId, then the account number and token, and fills
 * the struct only when all of them are readable.
 */
#include "platform/brixa_login_answer.h"

#include <charconv>
#include <limits>

#include <fmt/format.h>

#include "platform/brixa_json_result.h"
#include "platform/brixa_param_utils.h"

namespace quor {

std::optional<int32_t> BrixaLoginAnswer::ParseUserId(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    uint64_t value = 0;
    // Leading zeros may make a long text of a small number; the value decides.
    for (char c : text) {
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checking after each digit keeps the value small, so the next multiplication cannot
        // overflow. "2147483648" is refused at its last digit.
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<BrixaLoginAnswer> BrixaLoginAnswer::Read(const BrixaJSONResult& result) {
    if (!result.isSuccess() || result.getReturnCode() != 1) return std::nullopt;
    // The user id is decimal text; a JSON integer is read by its decimal form.
    const auto* uid = result.Item("thirdpartyUserId");
    if (!uid || !(uid->is_string() || uid->is_number_integer())) return std::nullopt;
    const std::string text = BrixaParamUtils::AsString(uid);
    const auto userId = ParseUserId(text);
    if (!userId) return std::nullopt;
    const auto* response = result.getServerResponse();
    const auto gameAccountNo = BrixaParamUtils::AsInt(BrixaParamUtils::Member(response, "game_account_no"));
    const auto* token = BrixaParamUtils::Member(response, "login_token");
    if (!gameAccountNo || !token || !token->is_string()) return std::nullopt;

    BrixaLoginAnswer a;
    a.userId = *userId;
    // The length of the received text decides, not the number: "42" gives "0000000042", but
    // "0000000042" has ten characters and gives an empty text.
    a.idText = text.size() <= 9 ? fmt::format("{:010d}", *userId) : std::string();
    a.gameAccountNo = *gameAccountNo;
    a.loginToken = token->get<std::string>();
    return a;
}

}  // namespace quor
