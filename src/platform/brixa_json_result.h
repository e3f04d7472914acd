#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quor {

// One answer of the platform SDK: the parsed JSON value, possibly empty. The accessors never
// throw: an unreadable "ResultCode" reads as SDK_PARSE_ERROR (so the answer is no success), a
// missing description as an empty text, a missing return code as 0.
class BrixaJSONResult {
public:
    BrixaJSONResult() = default;
    explicit BrixaJSONResult(nlohmann::ordered_json value) : value_(std::move(value)) {}
    // Parsed without exceptions; a text that does not parse leaves the value empty and
    // ParseFailed() true.
    explicit BrixaJSONResult(std::string_view text);

    // An error answer made on this side: the code, the description and an empty "Response".
    static BrixaJSONResult Error(int32_t resultCode, std::string description);

    const nlohmann::ordered_json& GetJSONObject() const { return value_; }
    bool Empty() const { return value_.is_null(); }
    bool ParseFailed() const { return parse_failed_; }

    int32_t getResultCode() const;
    bool isSuccess() const { return getResultCode() == 1; }
    std::string getErrorDescription() const;
    // The member "Response", nullptr when there is none.
    const nlohmann::ordered_json* getServerResponse() const;
    const nlohmann::ordered_json* Response() const { return getServerResponse(); }
    // A top-level member, nullptr when there is none.
    const nlohmann::ordered_json* Item(const char* key) const;
    // The JSON text, empty when there is no value.
    std::string ToJSONText() const;
    // "Response" "return_code", or 0 when anything on the way is missing or of another type.
    int32_t getReturnCode() const;

private:
    nlohmann::ordered_json value_;
    bool parse_failed_ = false;
};

}  // namespace quor
