/*
 * Stretches immediate-mode drawing from the 854 x 480 base to the screen, each axis on its own: a
 * 1708 x 480 screen gives scale (2, 1).
 */
#include "modes/game_gui.h"

#include "engine/platform.h"
#include "engine/ui/immediate_gui.h"

namespace quor {

void GameTimerGui::OnDebugDraw() {
    const engine::Platform& platform = engine::CurrentPlatform();
    engine::ui::ImmediateGui::Of(world()).SetScale(
        static_cast<float>(platform.screen_width()) / kBaseWidth,
        static_cast<float>(platform.screen_height()) / kBaseHeight);
}

}  // namespace quor
