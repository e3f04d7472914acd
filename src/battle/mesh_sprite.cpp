/*
 * Counts the shown texture's time down, moves round the list when it runs out, and sets the
 * current texture again each frame.
 */
#include "battle/mesh_sprite.h"

#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

void MeshSprite::OnFrame() {
    if (kTexture.empty()) return;
    _time -= world().clock().DeltaSeconds();
    if (_time < 0.0f) {
        _index += 1;
        if (_index >= static_cast<std::int32_t>(kTexture.size())) _index = 0;
        _time = kFrameSeconds;
    }
    // _index is public, so it is brought into range before use.
    if (_index < 0 || _index >= static_cast<std::int32_t>(kTexture.size())) _index = 0;
    if (engine::SkinnedMeshRenderer* r = kRenderer.Get())
        r->material().SetMainTexture(kTexture[static_cast<std::size_t>(_index)]);
}

}  // namespace quor
