#pragma once

#include <string>
#include <string_view>

namespace quor {

// The immediate-mode widgets of the SDK's sample pages, laid out one under the other on a virtual
// canvas (768 x 1024 by default) scaled to the screen. A button or toggle is enabled only when
// its caller enables it and no SDK call is in flight (Utils::RequestedAPI); a disabled one is
// drawn as a box that takes no press.
class UIUtils {
public:
    static constexpr int DEFAULT_BUTTON_FONT_SIZE = 30;
    static constexpr int DEFAULT_LABEL_FONT_SIZE = 20;
    static constexpr float kDefaultWidth = 768.0f;
    static constexpr float kDefaultHeight = 1024.0f;

    static bool SettingButton(std::string_view labelText, bool enable, float width, float height,
                              int fontSize = DEFAULT_BUTTON_FONT_SIZE);
    static bool SettingToggle(std::string_view labelText, bool checkValue, bool enable, float width,
                              float height, int fontSize = DEFAULT_BUTTON_FONT_SIZE);
    static void SettingLabel(std::string_view labelText, float width, float height,
                             int fontSize = DEFAULT_LABEL_FONT_SIZE);
    // An editable text area (enabled by `enable` alone); returns the edited text. Tests type into
    // it by the name "TextArea".
    static std::string SettingTextArea(std::string_view labelText, bool enable, float width, float height,
                                       int fontSize = DEFAULT_LABEL_FONT_SIZE);

    // Scales the drawing by (screen width / width, screen height / height) and starts the layout
    // at the top left of the canvas. Every page calls one of these first.
    static void SetScreenResolution(float width, float height);
    static void SetScreenDefaultResoulution();

    // A fixed area of the canvas holding a scrolled text (the result log).
    static void ScrollText(float x, float y, float width, float height, std::string_view text);

    static bool Enabled() { return enabled_; }

private:
    struct Area {
        float x, y, w, h;
    };
    static Area Next(float width, float height);
    static Area Scaled(Area a);

    static inline float scale_x_ = 1.0f;
    static inline float scale_y_ = 1.0f;
    static inline float cursor_y_ = 0.0f;
    static inline bool enabled_ = true;
};

}  // namespace quor
