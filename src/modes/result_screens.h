#pragma once

namespace quor {

// The battle flow's result screens, opened on the battle's screen manager by the screen the flow
// asks for (BattleScreens::Hooks::showResult).
struct ResultScreens {
    static void Install();
};

}  // namespace quor
