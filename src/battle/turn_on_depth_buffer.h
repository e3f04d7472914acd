#pragma once

// The depth camera: renders the scene's depth with the "DepthMapGen" replacement shader from 150
// units above the ground, and keeps over the player's character (x and z) each frame.

#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine {
class Object;
}

namespace quor {

class TurnOnDepthBuffer : public engine::Cloneable<TurnOnDepthBuffer> {
public:
    static constexpr const char* kReplacementShader = "DepthMapGen";
    static constexpr const char* kReplacementTag = "RenderType";
    static constexpr float kNearClip = 0.5f;
    static constexpr float kFarClip = 200.0f;
    static constexpr float kHeight = 150.0f;

    std::string newShader;  // not used
    engine::Ref<engine::Object> lookTarget;

    // Called by the character generator after it set lookTarget; the frame step does the work.
    void SetLookPosition() {}

    void OnBegin() override;
    void OnFrame() override;
};

}  // namespace quor
