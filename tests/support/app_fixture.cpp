/*
 * Gives each test its own world and configuration. The hooks and the config loader capture the
 * fixture and read its members when called, so later changes to them are seen. Frame moves the
 * clock, then steps the world; RunSeconds repeats it.
 */
#include "support/app_fixture.h"

#include <algorithm>

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "support/process_state.h"

namespace testsupport {

AppFixture::AppFixture() {
    config.PushLog = true;
    config.LogLevel = quor::eLogLevel::Level3;
    ResetProcessState();
    quor::AppMgr::hooks().getParam = [this](const std::string& key) -> std::optional<int32_t> {
        auto it = params.find(key);
        if (it == params.end()) return std::nullopt;
        return it->second;
    };
    quor::AppMgr::hooks().setParam = [this](const std::string& key, int32_t v) { params[key] = v; };
    quor::AppMgr::SetConfigLoader([this](std::string*) -> std::optional<quor::Config> { return config; });
    world_ = std::make_unique<engine::World>();
    quor::GameWorld::Set(world_.get());
}

AppFixture::~AppFixture() {
    world_.reset();
    ResetProcessState();
}

void AppFixture::Frame(int64_t micros) {
    world_->ManualClock()->AdvanceMicros(micros);
    world_->Step();
}

void AppFixture::RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest microsecond. For 0.1 s that is 100000, run as three frames
    // of 33333 and one of 1.
    const int64_t end = world_->clock().RealTimeMicros() + static_cast<int64_t>(seconds * 1e6 + 0.5);
    while (world_->clock().RealTimeMicros() < end)
        Frame(std::min<int64_t>(33333, end - world_->clock().RealTimeMicros()));
}

}  // namespace testsupport
