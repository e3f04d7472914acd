#pragma once

#include <optional>
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"
#include "engine/ref.h"

namespace engine::ui {
class Panel;
}

namespace quor {

// Feeds the clip area of the soft-clipped panel on its object to the particle materials below
// it: at its first frame every active renderer below gets the clip shader on its own material
// and the area (left, bottom, right, top in world units) as the material's vector "_Area". The
// area is computed once. A bad setting (no panel, a panel that does not clip softly, no UI root)
// is written to the debug log and changes nothing.
class CustomUIClipper : public engine::Component {
public:
    static constexpr const char* ShaderName = "ParticlesAdditiveAreaClip";
    static constexpr float ClipInterval = 0.5f;  // not used

    engine::Ref<engine::ui::Panel> m_targetPanel;
    std::string m_shader;

    // The panel's clip area in world units; nullopt without a UI root above the panel.
    static std::optional<glm::vec4> ClipArea(const engine::ui::Panel& panel);
    // The last error of the set-up; empty when it went through.
    const std::string& error() const { return error_; }

    void OnBegin() override;

private:
    std::string error_;
};

}  // namespace quor
