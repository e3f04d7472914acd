/*
 * Stacks the sample's widgets and draws them through the world's ImmediateGui, sharing one static
 * scale, cursor and enabled flag. SetScreenResolution must come first in a frame, as it rewinds
 * the cursor; each stacked widget then takes a strip from Next and converts it with Scaled, so
 * call order is screen order.
 */
#include "platform/samples/ui_utils.h"

#include "core/game_world.h"
#include "engine/platform.h"
#include "engine/ui/immediate_gui.h"
#include "engine/world.h"
#include "platform/brixa_const.h"
#include "platform/utils.h"

namespace quor {

namespace {

// Null while there is no world; the widgets then draw nothing and return their input or "not
// pressed".
engine::ui::ImmediateGui* Gui() {
    engine::World* world = GameWorld::Get();
    return world ? &engine::ui::ImmediateGui::Of(*world) : nullptr;
}

}  // namespace

UIUtils::Area UIUtils::Next(float width, float height) {
    Area a{0.0f, cursor_y_, width, height};
    // Three buttons of height 70 land at y 0, 70 and 140, in canvas units.
    cursor_y_ += height;
    return a;
}

UIUtils::Area UIUtils::Scaled(Area a) {
    return {a.x * scale_x_, a.y * scale_y_, a.w * scale_x_, a.h * scale_y_};
}

bool UIUtils::SettingButton(std::string_view labelText, bool enable, float width, float height, int) {
    enabled_ = enable && !Utils::RequestedAPI;
    // The strip is taken before any early return, so a disabled button still holds its place and
    // the widgets below do not shift.
    const Area a = Scaled(Next(width, height));
    auto* gui = Gui();
    if (!gui) return false;
    if (!enabled_) {
        gui->Box({a.x, a.y, a.w, a.h}, labelText);
        return false;
    }
    return gui->Button({a.x, a.y, a.w, a.h}, labelText);
}

bool UIUtils::SettingToggle(std::string_view labelText, bool checkValue, bool enable, float width,
                            float height, int) {
    enabled_ = enable && !Utils::RequestedAPI;
    const Area a = Scaled(Next(width, height));
    auto* gui = Gui();
    if (!gui) return checkValue;
    if (!enabled_) {
        gui->Box({a.x, a.y, a.w, a.h}, labelText);
        return checkValue;
    }
    return gui->Toggle({a.x, a.y, a.w, a.h}, checkValue, labelText);
}

void UIUtils::SettingLabel(std::string_view labelText, float width, float height, int) {
    const Area a = Scaled(Next(width, height));
    if (auto* gui = Gui()) gui->Label({a.x, a.y, a.w, a.h}, labelText);
}

std::string UIUtils::SettingTextArea(std::string_view labelText, bool enable, float width, float height,
                                     int) {
    enabled_ = enable;
    const Area a = Scaled(Next(width, height));
    auto* gui = Gui();
    if (!gui) return std::string(labelText);
    if (!enabled_) {
        gui->Box({a.x, a.y, a.w, a.h}, labelText);
        return std::string(labelText);
    }
    return gui->TextField({a.x, a.y, a.w, a.h}, "TextArea", labelText);
}

void UIUtils::SetScreenResolution(float width, float height) {
    const auto& p = engine::CurrentPlatform();
    // A 1536-pixel-wide screen gives 1536 / 768 = 2, so a 500-wide button covers 1000 pixels. The
    // axes scale separately, and a size of zero or less falls back to 1 instead of dividing.
    scale_x_ = width > 0 ? static_cast<float>(p.screen_width()) / width : 1.0f;
    scale_y_ = height > 0 ? static_cast<float>(p.screen_height()) / height : 1.0f;
    cursor_y_ = 0.0f;
}

void UIUtils::SetScreenDefaultResoulution() { SetScreenResolution(kDefaultWidth, kDefaultHeight); }

void UIUtils::ScrollText(float x, float y, float width, float height, std::string_view text) {
    // Placed by its own coordinates without Next, so it leaves the stacked layout alone.
    const Area a = Scaled({x, y, width, height});
    if (auto* gui = Gui()) gui->Label({a.x, a.y, a.w, a.h}, text);
}

}  // namespace quor
