#pragma once

namespace engine {
class SceneManager;
class World;
}  // namespace engine

namespace quor {

// The scene of the SDK's sample application: the receiver "BrixaCallbackHost", the pages, the
// main page "Main" and the log "ResultLog". No game screen opens it; `quor --scene BrixaSample`
// does.
class BrixaSampleScene {
public:
    static constexpr const char* kSceneName = "BrixaSample";
    static void Build(engine::World& world);
    static void Register(engine::SceneManager& scenes);
};

}  // namespace quor
