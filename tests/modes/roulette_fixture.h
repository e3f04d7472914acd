#pragma once

// The lobby with the real roulette screen, its wheel and popups, opened from the main panel's
// Roulette button; texts by id as the lobby fixture gives them, with formats for the roulette's.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/ui/ui_text.h"
#include "engine/random.h"
#include "lobby/lobby_fixture.h"
#include "modes/g_wheel.h"
#include "modes/reward_info.h"
#include "modes/roulette_wheel.h"
#include "modes/ui_roulette_panel.h"
#include "modes/wheel_arrow.h"

namespace roulettetest {

inline std::optional<std::string> RouletteText(int32_t id) {
    if (id == 1083) return std::string("won {0}");
    if (id == 5000) return std::string("no {0}");
    return lobbytest::TestText(id);
}

// A seed whose first draws from the process-wide generator pass `accept`.
inline std::uint32_t SeedWhere(const std::function<bool(engine::Random&)>& accept) {
    for (std::uint32_t s = 1; s < 1000000; ++s) {
        engine::Random r(s);
        if (accept(r)) return s;
    }
    ADD_FAILURE() << "no seed";
    return 0;
}

class RouletteFixture : public lobbytest::LobbyFixture {
protected:
    static constexpr const char* kRoulette = "UI Root/LobbyUIManager/RoulettePanel";
    static constexpr const char* kResult = "UI Root/LobbyUIManager/RouletteResultPopup";
    static constexpr const char* kHistory = "UI Root/LobbyUIManager/RouletteHistoryPopup";

    RouletteFixture() { quor::UIText::SetSource(&RouletteText); }

    // The lobby's main panel, then its Roulette button, until the roulette is ready.
    void OpenRoulette() {
        if (!info->CharData) Character();
        Build();
        App().isNoticeView_ = true;
        OpenPanel();
        ASSERT_TRUE(ui.Press(std::string(kPanel) + "/RB/Root/RouletteBtn"));
        ASSERT_TRUE(Until([this] { return lobby->IsActiveUI("RoulettePanel"); }));
        roulette = lobby->GetUI<quor::UIRoulettePanel>("RoulettePanel");
        ASSERT_NE(roulette, nullptr);
        wheel = roulette->rouletteWheel_.Get();
        ASSERT_NE(wheel, nullptr);
        ASSERT_TRUE(Until([this] { return roulette->IsRunButton() && !roulette->bRoutine; }));
    }

    testing::AssertionResult Press(const std::string& child) const {
        return ui.Press(std::string(kRoulette) + "/" + child);
    }
    bool Ready() const { return roulette->IsRunButton() && !roulette->bRoutine; }
    // Frames until the spin's prize shows: the result popup is open (at most 10 s).
    bool UntilResult() {
        return Until([this] { return lobby->IsActiveUI("RouletteResultPopup") && !roulette->bRoutine; }, 300);
    }
    quor::GWheel& Wheel() const { return *wheel->wheel_.Get(); }
    quor::WheelArrow& Arrow() const { return *wheel->arrow_.Get(); }

    quor::UIRoulettePanel* roulette = nullptr;
    quor::RouletteWheel* wheel = nullptr;
};

}  // namespace roulettetest
