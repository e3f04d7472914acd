#pragma once

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "core/asset.h"
#include "core/f_scene_singleton.h"

namespace quor {

// Makes copies of templates and objects; refuses once the application quits, and optionally
// prepares a copy for the object pool. Survives scene loads.
class SafeInstantiate : public FSceneSingleton<SafeInstantiate> {
public:
    static constexpr const char* kClassName = "SafeInstantiate";

    // A deep copy of an object, or the object a template asset builds (its builder run with its
    // parameters). nullptr once quitting, for an asset that is not a template, or when the
    // template's builder is not registered. With isAddObjectPool the copy is prepared for the
    // pool: PreloadTexture, then the pool's preparer.
    engine::Object* Instantiate(const engine::Object& original, bool isAddObjectPool);
    engine::Object* Instantiate(const Asset& templateAsset, bool isAddObjectPool);
    // The same, placed at a position and rotation; the pool preparation without PreloadTexture.
    engine::Object* Instantiate(const engine::Object& original, const glm::vec3& position,
                                const glm::quat& rotation, bool isAddObjectPool);
    engine::Object* Instantiate(const Asset& templateAsset, const glm::vec3& position,
                                const glm::quat& rotation, bool isAddObjectPool);

    // Touches the main textures of the materials of an object and its descendants (the
    // renderers' stand-in is plugged in with SetTexturePreloader; nothing without one).
    static void PreloadTexture(engine::Object* object);

    // Seams: the object pool adds its component to a copy made for it; the renderers touch their
    // textures.
    static void SetPoolPreparer(std::function<void(engine::Object*)> prepare);
    static void SetTexturePreloader(std::function<void(engine::Object*)> preload);

    bool isQuit = false;

    void OnCreate() override;
    void OnAppQuit() override;

private:
    engine::Object* Make(const engine::Object* original, const Asset* templateAsset);
    void Prepare(engine::Object* copy, bool isAddObjectPool, bool preload);
};

}  // namespace quor
