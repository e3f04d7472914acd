/*
 * Wraps one platform answer so that its fields can be read without exceptions. Text that does not
 * parse leaves the value null; the field accessors go through Item, which finds nothing in a null
 * value, and then return their fallbacks.
 */
#include "platform/brixa_json_result.h"

#include "platform/brixa_error.h"
#include "platform/brixa_param_utils.h"

namespace quor {

using json = nlohmann::ordered_json;

BrixaJSONResult::BrixaJSONResult(std::string_view text) {
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        parse_failed_ = true;
        return;
    }
    // The text "null" also parses, so Empty() can be true while ParseFailed() is false.
    value_ = std::move(parsed);
}

BrixaJSONResult BrixaJSONResult::Error(int32_t resultCode, std::string description) {
    json j = json::object();
    j["ResultCode"] = resultCode;
    j["ErrorDescription"] = std::move(description);
    j["Response"] = json::object();
    return BrixaJSONResult(std::move(j));
}

int32_t BrixaJSONResult::getResultCode() const {
    const auto code = BrixaParamUtils::AsInt(Item("ResultCode"));
    return code ? *code : BrixaError::SDK_PARSE_ERROR;
}

std::string BrixaJSONResult::getErrorDescription() const {
    return BrixaParamUtils::AsString(Item("ErrorDescription"));
}

const json* BrixaJSONResult::getServerResponse() const { return Item("Response"); }

const json* BrixaJSONResult::Item(const char* key) const { return BrixaParamUtils::Member(&value_, key); }

std::string BrixaJSONResult::ToJSONText() const {
    if (value_.is_null()) return {};
    return BrixaParamUtils::Dump(value_);
}

int32_t BrixaJSONResult::getReturnCode() const {
    const auto code = BrixaParamUtils::AsInt(BrixaParamUtils::Member(getServerResponse(), "return_code"));
    // A "return_code" written as the text "1" is no JSON integer and reads as 0.
    return code ? *code : 0;
}

}  // namespace quor
