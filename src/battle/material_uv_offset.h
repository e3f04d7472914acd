#pragma once

// Drives the main texture offset of one material of a renderer: flips through a sprite sheet
// (UVSprite: kSprCount columns x rows, kTime seconds a frame, along a row then on to the next) or
// scrolls the texture (UVScroll: kSprCount texture units a second). A material index outside the
// renderer's materials changes nothing.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Renderer;
}

namespace quor {

class MaterialUVOffset : public engine::Cloneable<MaterialUVOffset> {
public:
    enum class TYPE : std::int32_t { UVSprite = 0, UVScroll = 1 };

    TYPE kType = TYPE::UVSprite;
    engine::Ref<engine::Renderer> kRenderer;
    std::int32_t kMatIndex = 0;
    glm::vec2 kSprCount{1.0f};
    float kTime = 0.0f;
    std::int32_t _index = 0;
    float _time = 0.0f;

    void OnFrame() override;
};

}  // namespace quor
