#pragma once

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::ui {
class Texture;
}

namespace quor {

// A flip-book on the textured widget of its object: frame textures kPath + "NN." + kExt (NN the
// frame number in two digits) from the bundle kBundle, each shown for kTime seconds of game
// time. It starts at kStartNum and counts up; the frame that would reach kTextureNum is 1, so
// after the first cycle the frames run from 1 to kTextureNum - 1.
class FTextureAnimation : public engine::Component {
public:
    std::string kBundle;
    std::string kPath;
    std::string kExt;
    int kTextureNum = 0;
    int kStartNum = 0;
    float kTime = 0.0f;

    int index() const { return _index; }
    // The texture path of a frame number.
    std::string FramePath(int index) const;

    // Finds a texture in a bundle: true when `path` is a texture of `bundle`. The default asks
    // the resource manager (LoadFromAssetBundle); a frame that is not found shows no texture.
    using TextureLoader = std::function<bool(const std::string& bundle, const std::string& path)>;
    static void SetTextureLoader(TextureLoader loader);

    void OnBegin() override;
    void OnFrame() override;

private:
    void Show();

    engine::Ref<engine::ui::Texture> texture_;
    int _index = 0;
    float _time = 0.0f;
};

}  // namespace quor
