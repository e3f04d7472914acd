#pragma once

#include <string>

#include "engine/ui/sprite.h"

namespace engine::ui {

// A widget showing a whole texture, named by its asset path.
class Texture : public Cloneable<Texture, BasicSprite> {
public:
    const std::string& TextureName() const { return texture_; }
    void SetTextureName(std::string name) { texture_ = std::move(name); }

private:
    std::string texture_;
};

}  // namespace engine::ui
