#pragma once

// Turns its object to the main camera's orientation each frame. Effects that derive from it call
// the same frame step.

#include "engine/component.h"

namespace quor {

class CameraFacingBillboard : public engine::Cloneable<CameraFacingBillboard> {
public:
    void OnFrame() override;
};

}  // namespace quor
