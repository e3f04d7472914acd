#pragma once

#include <string>
#include <string_view>

namespace quor {

// Switch and entry point of the text trace. The trace writes nothing: its callers rely on no effect.
class TextLog {
public:
    static bool Enable();
    static void SetEnable(bool on);
    static std::string FileName();
    static void SetFileName(std::string name);
    static void TextFileOut(std::string_view text, bool bTime);
};

}  // namespace quor
