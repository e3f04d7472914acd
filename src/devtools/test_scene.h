#pragma once

// A test script: the Z key unloads every loaded asset that nothing references any more.

#include "engine/component.h"

namespace quor {

class TestScene : public engine::Component {
public:
    void OnFrame() override;
};

}  // namespace quor
