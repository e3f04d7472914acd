#pragma once

namespace engine {
class World;
}

namespace quor {

// The world the game's singletons live in. The composition root (and each test fixture) sets it
// before the first manager is asked for and clears it when the world goes away. Main thread only.
class GameWorld {
public:
    static engine::World* Get();
    static void Set(engine::World* world);
};

}  // namespace quor
