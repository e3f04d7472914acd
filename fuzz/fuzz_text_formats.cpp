// Arbitrary text as a composite format (the texts of the string table are formats) and as label
// markup.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/format.h"
#include "engine/ui/markup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)engine::TryFormat(text, 5, 12345, -3.25f, std::string("name"), 0.5, int64_t{-9000000000});
    (void)engine::TryFormat(text);
    (void)engine::ui::ParseMarkup(text);
    (void)engine::ui::StripMarkup(text);
    return 0;
}
