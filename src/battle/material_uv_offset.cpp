#include "battle/material_uv_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

namespace {

// The largest float below 2^31: counts from content are clamped to it before they become ints.
constexpr float kMaxCount = 2147483520.0f;

engine::Material* MaterialAt(engine::Renderer* renderer, std::int32_t index) {
    if (!renderer || index < 0 || static_cast<std::size_t>(index) >= renderer->MaterialCount())
        return nullptr;
    return renderer->materials()[static_cast<std::size_t>(index)];
}

}  // namespace

void MaterialUVOffset::OnFrame() {
    const float dt = world().clock().DeltaSeconds();
    _time += dt;
    if (kType == TYPE::UVScroll) {
        if (engine::Material* m = MaterialAt(kRenderer.Get(), kMatIndex))
            m->SetMainTextureOffset(m->mainTextureOffset() + kSprCount * dt);
        return;
    }
    if (_time < kTime) return;
    const float cols = kSprCount.x;
    const float rows = kSprCount.y;
    // A sheet needs at least one column and one row; anything less would divide by nothing.
    if (!(cols >= 1.0f && rows >= 1.0f)) return;
    const auto frames = static_cast<std::int32_t>(std::min(cols * rows, kMaxCount));
    _index = _index + 1 >= frames ? 0 : _index + 1;
    _time = 0.0f;
    engine::Material* m = MaterialAt(kRenderer.Get(), kMatIndex);
    if (!m) return;
    const auto i = static_cast<float>(_index);
    glm::vec2 uv(0.0f);
    if (cols == 1.0f) {
        uv = glm::vec2(0.0f, i / rows);
    } else if (rows == 1.0f) {
        uv = glm::vec2(i / cols, 0.0f);
    } else {
        const auto c = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::min(cols, kMaxCount)));
        uv = glm::vec2(static_cast<float>(_index % c) / cols, static_cast<float>(_index / c) / rows);
    }
    m->SetMainTextureOffset(uv);
}

}  // namespace quor
