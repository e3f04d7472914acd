/*
 * Works out a panel's clip rectangle in world units and writes it to the materials of the
 * renderers below. OnBegin checks the panel first, then asks ClipArea for the rectangle, and
 * touches materials only if both steps left error_ empty.
 */
#include "core/ui/custom_ui_clipper.h"

#include <algorithm>

#include "core/qlog.h"
#include "engine/object.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"

namespace quor {

std::optional<glm::vec4> CustomUIClipper::ClipArea(const engine::ui::Panel& panel) {
    const engine::ui::Root* root = engine::ui::Root::Find(panel.object());
    if (!root) return std::nullopt;
    const engine::Platform& platform = engine::CurrentPlatform();
    const float aspect =
        static_cast<float>(platform.screen_width()) / static_cast<float>(platform.screen_height());
    const float W = static_cast<float>(root->ManualWidth());
    const float H = static_cast<float>(root->ManualHeight());
    const float byWidth = 2.0f * aspect / W, byHeight = 2.0f / H;
    // World units per UI unit. byWidth is the smaller value exactly when aspect < W / H, so both
    // branches yield it: with W 1280 and H 720, a 4:3 screen takes min(0.00208, 0.00278) and a 2:1
    // screen max(0.00313, 0.00278).
    const float d = aspect < W / H ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
    const glm::vec4 clip = panel.FinalClipRegion();
    const glm::vec3 p = panel.object().Position();
    // The region is a centre (x, y) and a size (z, w), hence the halves: a width of 200 reaches
    // 100 * d to either side.
    return glm::vec4(p.x + (clip.x - clip.z * 0.5f) * d, p.y + (clip.y - clip.w * 0.5f) * d,
                     p.x + (clip.x + clip.z * 0.5f) * d, p.y + (clip.y + clip.w * 0.5f) * d);
}

void CustomUIClipper::OnBegin() {
    error_.clear();
    engine::ui::Panel* panel = GetComponent<engine::ui::Panel>();
    m_targetPanel = panel;
    if (!panel) {
        error_ = "Panel not found";
    } else if (panel->GetClipping() != engine::ui::Panel::Clipping::SoftClip) {
        error_ = "Don't need to clip";
    }
    std::optional<glm::vec4> area;
    // An empty error_ also proves that panel is not null, which the dereference relies on.
    if (error_.empty()) {
        area = ClipArea(*panel);
        if (!area) error_ = "UI root not found";
    }
    if (!error_.empty()) {
        QLOG(Level1, "CustomUIClipper {}: {}", object().Path(), error_);
        return;
    }
    m_shader = ShaderName;
    for (engine::Renderer* r : object().GetComponentsInChildren<engine::Renderer>(false)) {
        if (!r->enabled()) continue;
        engine::Material& m = r->material();
        if (m.shader != m_shader) m.shader = m_shader;
        m.SetVector("_Area", *area);
    }
}

}  // namespace quor
