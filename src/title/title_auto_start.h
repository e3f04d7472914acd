#pragma once

#include <cstdint>

#include "engine/component.h"

namespace quor {

// For a run without a player (the headless executable): on the title it answers the first-run
// notice, the permission notice and the download question with yes and presses start, through
// their buttons as a tap would, one at a time with a pause between them. A retry is said yes to a
// few times only; failure popups are left alone. Survives scene loads; does nothing outside the
// title.
class TitleAutoStart : public engine::Component {
public:
    static constexpr float kPauseSeconds = 0.5f;
    static constexpr int32_t kMaxAnswers = 6;  // the two questions of a first run, then retries

    // Makes the object that carries it (kept across scene loads).
    static TitleAutoStart* Install(engine::World& world);

    int32_t presses() const { return presses_; }

    void OnFrame() override;

private:
    float wait_ = 0.0f;
    int32_t presses_ = 0;
    int32_t answers_ = 0;
};

}  // namespace quor
