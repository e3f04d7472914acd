/*
 * Turns a text id into a label's text, font, size and spacing for the current language. OnLocalize
 * gathers the values and SetLocalizeText writes them, adding the offsets to base values the
 * component remembers.
 */
#include "core/f_localize_label.h"

#include <vector>

#include "core/app_mgr.h"
#include "core/localize_string.h"
#include "engine/object.h"
#include "engine/ui/label.h"

namespace quor {

namespace {

// Bounds-checked read: the configuration lists are separate and may differ in length.
template <class T>
T At(const std::vector<T>& list, size_t i, T fallback) {
    return i < list.size() ? list[i] : fallback;
}

}  // namespace

void FLocalizeLabel::OnLocalize() {
    if (Key == -1) return;
    const std::optional<std::string> text = LocalizeString::Instance().GetText(Key);
    const auto lang = static_cast<size_t>(LocalizeString::Language());
    std::string font;
    int32_t size = 0, spacingX = 0, spacingY = 0;
    // Looks the manager up without creating it; without one the font stays empty and the offsets
    // 0.
    if (const AppMgr* app = AppMgr::InstanceIfExists()) {
        if (const Config* c = app->ConfigData()) {
            // A language without entries in the lists keeps the label's font and values.
            font = At<std::string>(c->listLocalizeFont, lang, {});
            size = At<int32_t>(c->listLocalizeFontSize, lang, 0);
            spacingX = At<int32_t>(c->listLocalizeFontSpacingX, lang, 0);
            spacingY = At<int32_t>(c->listLocalizeFontSpacingY, lang, 0);
        }
    }
    SetLocalizeText(text, font, size, spacingX, spacingY);
}

void FLocalizeLabel::SetLocalizeText(const std::optional<std::string>& text, const std::string& font,
                                     int32_t fontsize, int32_t spacingx, int32_t spacingy) {
    auto* label = GetComponent<engine::ui::Label>();
    if (!label) return;
    // Must come before the first write and run only once: with base size 20 and offset 2, each
    // later call gives 22 again, not 24.
    if (!base_) base_ = Base{label->FontSize(), label->SpacingX(), label->SpacingY()};
    label->SetText(text.value_or(std::string()));
    if (!font.empty()) label->SetFontName(font);
    label->SetFontSize(base_->fontSize + fontsize);
    label->SetSpacing(base_->spacingX + static_cast<float>(spacingx),
                      base_->spacingY + static_cast<float>(spacingy));
}

}  // namespace quor
