/*
 * Sends each text lookup to the source that was set or, without one, to LocalizeString.
 */
#include "core/ui/ui_text.h"

#include "core/localize_string.h"

namespace quor {

namespace {
UIText::Source& TheSource() {
    static UIText::Source source;
    return source;
}
}  // namespace

// Setting an empty function brings the localised table back.
void UIText::SetSource(Source source) { TheSource() = std::move(source); }

std::optional<std::string> UIText::Get(int32_t id) {
    const Source& s = TheSource();
    return s ? s(id) : LocalizeString::Instance().GetText(id);
}

}  // namespace quor
