// Arbitrary text as the configuration file.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/config.h"

// Hands each input to Config::FromJson and drops the result, so refused text is a normal outcome.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)quor::Config::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    return 0;
}
