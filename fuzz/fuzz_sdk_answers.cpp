// Feeds arbitrary texts to the readers of platform SDK answers: none may throw or crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/brixa_json_result.h"
#include "platform/brixa_login_answer.h"
#include "platform/brixa_param_utils.h"
#include "platform/brixa_secrets.h"

// Wraps the text in a result object, malformed or not, and passes that object or the raw text
// through each reader. Answers are discarded: only a crash, a sanitizer report or an escaping
// exception counts as a failure, so refusing the text is fine.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quor::BrixaJSONResult r(text);
    (void)r.getResultCode();
    (void)r.isSuccess();
    (void)r.getErrorDescription();
    (void)r.getReturnCode();
    (void)r.ToJSONText();
    (void)quor::BrixaParamUtils::AsDouble(r.Item("Response"));
    (void)quor::BrixaParamUtils::AsString(r.Item("thirdpartyUserId"));
    (void)quor::BrixaLoginAnswer::Read(r);
    (void)quor::BrixaLoginAnswer::ParseUserId(text);
    (void)quor::BrixaSecrets::MaskJsonText(text);
    return 0;
}
