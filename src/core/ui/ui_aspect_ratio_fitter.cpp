/*
 * Rescales an object when the screen's aspect differs from the UI root's design aspect. OnCreate
 * stores the original scales and the mode, activation applies them, and OnFrame applies them again
 * only after a size change. Each pass starts from the stored scales and not from the current ones,
 * so repeated resizes do not add up.
 */
#include "core/ui/ui_aspect_ratio_fitter.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/platform.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/widget.h"

namespace quor {
namespace {

// a / b, or 1 when b is 0 (a zero scale axis leaves the ratio neutral).
float Ratio(float a, float b) { return b != 0.0f ? a / b : 1.0f; }

// Only a soft-clipped panel has its clip width adjusted; for another panel, or none, the result is
// nullptr and the object itself is scaled.
engine::ui::Panel* SoftClipPanel(const engine::Object& o) {
    engine::ui::Panel* p = o.GetComponent<engine::ui::Panel>();
    return p && p->GetClipping() == engine::ui::Panel::Clipping::SoftClip ? p : nullptr;
}

}  // namespace

void UIAspectRatioFitter::OnCreate() {
    myLocalScale = object().LocalScale();
    if (const engine::Object* parent = object().Parent()) parentLocalScale = parent->LocalScale();
    myLocalScaleAspect = Ratio(myLocalScale.x, myLocalScale.y);
    if (auto* w = GetComponent<engine::ui::Widget>()) scaleMode = w->GetScaleMode();
    if (auto* p = GetComponent<engine::ui::Panel>()) scaleMode = p->GetScaleMode();
}

// Recorded before ApplyAspect runs, even if that finds no root; the next attempt then waits for
// another size change or activation.
void UIAspectRatioFitter::NoteScreen() {
    const engine::Platform& platform = engine::CurrentPlatform();
    myScreenWidth = platform.screen_width();
    myScreenHeight = platform.screen_height();
}

void UIAspectRatioFitter::OnActivated() {
    NoteScreen();
    ApplyAspect();
}

void UIAspectRatioFitter::OnFrame() {
    const engine::Platform& platform = engine::CurrentPlatform();
    if (platform.screen_width() == myScreenWidth && platform.screen_height() == myScreenHeight) return;
    NoteScreen();
    ApplyAspect();
}

void UIAspectRatioFitter::ApplyAspect() {
    const engine::ui::Root* root = engine::ui::Root::Find(object());
    if (!root) return;
    const engine::Platform& platform = engine::CurrentPlatform();
    const float A =
        static_cast<float>(platform.screen_width()) / static_cast<float>(platform.screen_height());
    const float D = static_cast<float>(root->ManualWidth()) / static_cast<float>(root->ManualHeight());
    // Above 1 the screen is wider than the design, below 1 narrower: 1600x720 against 1280x720
    // gives 1.25, and 960x720 gives 0.75.
    const float k = A / D;
    const glm::vec3& s = myLocalScale;
    const glm::vec3& p = parentLocalScale;

    switch (scaleMode) {
        // Grows the result until neither x nor y is below its stored scale. With scale 1 and k
        // 0.75, v is (1, 0.75, 0.75), m is 0.75 and the result is (1.33, 1, 1).
        case ScaleMode::EnvelopeParent: {
            glm::vec3 v(s.y * myLocalScaleAspect, s.y * k, s.z * k);
            const float m = std::min(Ratio(v.x, s.x), Ratio(v.y, s.y));
            if (m > 0.0f && m < 1.0f) v /= m;
            object().SetLocalScale(v);
            break;
        }
        // The opposite limit: the result shrinks until neither x nor y exceeds its stored scale.
        // With scale 1 and k 1.25, v is (1, 1.25, 1.25), m is 1.25 and the result is (0.8, 1, 1).
        case ScaleMode::HeightControlsWidth: {
            if (engine::ui::Panel* panel = SoftClipPanel(object())) {
                glm::vec3 v(p.y * myLocalScaleAspect, p.y * k, p.z * k);
                const float m = std::max(Ratio(v.x, p.x), Ratio(v.y, p.y));
                if (m > 1.0f) v /= m;
                if (engine::Object* parent = object().Parent()) parent->SetLocalScale(v);
                const glm::vec4 clip = panel->FinalClipRegion();
                // Dividing by the parent's x scale makes up for its narrowing: a design width of
                // 1280 at scale 0.8 gives a clip 1600 wide. A zero scale keeps the present width.
                const float width = v.x != 0.0f ? static_cast<float>(root->ManualWidth()) / v.x : clip.z;
                const glm::vec4 base = panel->BaseClipRegion();
                panel->SetBaseClipRegion({base.x, base.y, width, clip.w});
                if (auto* sv = GetComponent<engine::ui::ScrollView>()) sv->ResetPosition();
            } else {
                glm::vec3 v(s.y * myLocalScaleAspect, s.y * k, s.z * k);
                const float m = std::max(Ratio(v.x, s.x), Ratio(v.y, s.y));
                if (m > 1.0f) v /= m;
                object().SetLocalScale(v);
            }
            break;
        }
        case ScaleMode::None:
        case ScaleMode::FitInParent:
            break;
    }
}

// Leaves the stored scales and the mode alone, so a later ApplyAspect starts from the original
// layout again.
void UIAspectRatioFitter::CancelAspect() {
    if (engine::ui::Panel* panel = SoftClipPanel(object());
        panel && scaleMode == ScaleMode::HeightControlsWidth) {
        if (engine::Object* parent = object().Parent()) parent->SetLocalScale(glm::vec3(1.0f));
        if (const engine::ui::Root* root = engine::ui::Root::Find(object())) {
            const glm::vec4 base = panel->BaseClipRegion();
            panel->SetBaseClipRegion({base.x, base.y, static_cast<float>(root->ManualWidth()), base.w});
        }
        return;
    }
    object().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace quor
