// Arbitrary text as a battle scene's data ("Scenes/stage01.json"): built into a fresh world and
// run a few frames, or refused with a reason; never thrown.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "battle/stage_scene.h"
#include "core/game_world.h"
#include "core/log_sink.h"
#include "engine/world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quor::LogSink::Instance().SetSwitches({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nlohmann::json j =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (j.is_discarded()) return 0;
    engine::World world;
    quor::GameWorld::Set(&world);
    const engine::Status built = quor::StageScene::Build(world, j);
    if (!built && built.error().empty()) std::abort();  // a refusal says why
    for (int i = 0; i < 3; ++i) world.Step();
    quor::GameWorld::Set(nullptr);
    quor::LogSink::Instance().Clear();
    return 0;
}
