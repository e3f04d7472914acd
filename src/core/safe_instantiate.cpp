/*
 * Builds copies of objects or template assets and, when asked, readies them for an object pool.
 * Each Instantiate overload follows one path: Make creates the copy, the placed overloads set its
 * position and rotation, and Prepare runs the hooks last. The two hooks are process-wide and
 * shared, while isQuit belongs to the instance and makes Make refuse from OnAppQuit until OnCreate
 * runs again.
 */
#include "core/safe_instantiate.h"

#include "engine/object.h"
#include "engine/world.h"

namespace quor {

namespace {

// The function-local static is built on first use, so a hook can be set from any start-up code
// without depending on initialisation order. It stays empty until set, so test it before calling.
std::function<void(engine::Object*)>& PoolPreparer() {
    static std::function<void(engine::Object*)> fn;
    return fn;
}

std::function<void(engine::Object*)>& TexturePreloader() {
    static std::function<void(engine::Object*)> fn;
    return fn;
}

}  // namespace

void SafeInstantiate::SetPoolPreparer(std::function<void(engine::Object*)> prepare) {
    PoolPreparer() = std::move(prepare);
}

void SafeInstantiate::SetTexturePreloader(std::function<void(engine::Object*)> preload) {
    TexturePreloader() = std::move(preload);
}

void SafeInstantiate::OnCreate() {
    KeepAlive();
    isQuit = false;
}

void SafeInstantiate::OnAppQuit() {
    isQuit = true;
    FSceneSingleton<SafeInstantiate>::OnAppQuit();
}

void SafeInstantiate::PreloadTexture(engine::Object* object) {
    if (object && TexturePreloader()) TexturePreloader()(object);
}

// A given original wins over the template. Callers must accept nullptr, which is the answer while
// quitting and for an asset without template info.
engine::Object* SafeInstantiate::Make(const engine::Object* original, const Asset* templateAsset) {
    if (isQuit) return nullptr;
    if (original) return world().Instantiate(*original);
    const engine::TemplateInfo* info = templateAsset ? templateAsset->templateInfo() : nullptr;
    if (!info) return nullptr;
    return world().Instantiate(info->builder, info->params);
}

// Without isAddObjectPool neither hook runs. The texture hook comes before the pool hook, and a
// null copy is passed over, so callers needn't check Make's result first.
void SafeInstantiate::Prepare(engine::Object* copy, bool isAddObjectPool, bool preload) {
    if (!copy || !isAddObjectPool) return;
    if (preload) PreloadTexture(copy);
    if (PoolPreparer()) PoolPreparer()(copy);
}

engine::Object* SafeInstantiate::Instantiate(const engine::Object& original, bool isAddObjectPool) {
    engine::Object* copy = Make(&original, nullptr);
    Prepare(copy, isAddObjectPool, true);
    return copy;
}

engine::Object* SafeInstantiate::Instantiate(const Asset& templateAsset, bool isAddObjectPool) {
    engine::Object* copy = Make(nullptr, &templateAsset);
    Prepare(copy, isAddObjectPool, true);
    return copy;
}

engine::Object* SafeInstantiate::Instantiate(const engine::Object& original, const glm::vec3& position,
                                             const glm::quat& rotation, bool isAddObjectPool) {
    engine::Object* copy = Make(&original, nullptr);
    if (copy) {
        copy->SetPosition(position);
        copy->SetRotation(rotation);
    }
    // Runs after placement, so the pool hook sees the copy at its final position and rotation.
    Prepare(copy, isAddObjectPool, false);
    return copy;
}

engine::Object* SafeInstantiate::Instantiate(const Asset& templateAsset, const glm::vec3& position,
                                             const glm::quat& rotation, bool isAddObjectPool) {
    engine::Object* copy = Make(nullptr, &templateAsset);
    if (copy) {
        copy->SetPosition(position);
        copy->SetRotation(rotation);
    }
    Prepare(copy, isAddObjectPool, false);
    return copy;
}

}  // namespace quor
