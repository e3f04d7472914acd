#include "core/kz_utils_extention.h"

#include "engine/clip_player.h"
#include "engine/format.h"

namespace quor {

engine::Routine KzUtilsExtention::Play(engine::ClipPlayer* animation, std::string clipName, bool useTimeScale,
                                       std::function<void()> onComplete) {
    if (!animation) co_return;
    if (useTimeScale) {
        animation->Play(clipName);
        co_return;
    }
    // The clip player keeps the real-time progress and calls back a frame after the end.
    animation->PlayRealtime(clipName, std::move(onComplete), false);
    co_return;
}

std::string KzUtilsExtention::ToNumberString(int32_t value) { return engine::Format("{0:N0}", value); }
std::string KzUtilsExtention::ToNumberString(int64_t value) { return engine::Format("{0:N0}", value); }
std::string KzUtilsExtention::ToNumberString(double value) { return engine::Format("{0:#,0.###}", value); }

}  // namespace quor
