#pragma once

// Flips the main texture of a skinned mesh renderer's material through a list of textures, one
// second each.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace quor {

class MeshSprite : public engine::Cloneable<MeshSprite> {
public:
    static constexpr float kFrameSeconds = 1.0f;

    std::vector<std::string> kTexture;  // texture names
    engine::Ref<engine::SkinnedMeshRenderer> kRenderer;
    std::int32_t _index = 0;
    float _time = kFrameSeconds;

    void OnFrame() override;
};

}  // namespace quor
