#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/component.h"

namespace quor {

// On a screen label: the text id it shows in the current language, with the language's font and
// its size and spacing offsets from the configuration. The offsets apply to the label's own
// values as they were before the first localisation, so localising again (a selector choosing a
// new id on every activation) does not add them up.
class FLocalizeLabel : public engine::Cloneable<FLocalizeLabel> {
public:
    // The text id; -1: the label is not localised and keeps its text.
    int32_t Key = -1;

    // Applies the text, font and offsets for Key (nothing when Key is -1). A missing text id
    // shows no text.
    void OnLocalize();
    // Writes them to the label on this object (nothing when there is none): the text (empty for
    // none), the font (kept when empty), and size and spacing as the label's base values plus
    // the given offsets.
    void SetLocalizeText(const std::optional<std::string>& text, const std::string& font, int32_t fontsize,
                         int32_t spacingx, int32_t spacingy);

    void OnBegin() override { OnLocalize(); }

private:
    struct Base {
        int fontSize = 0;
        float spacingX = 0.0f;
        float spacingY = 0.0f;
    };
    std::optional<Base> base_;  // the label's values before the first localisation
};

}  // namespace quor
