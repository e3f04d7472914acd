#pragma once

// The outline of a tapped character: "StartSelectPlayer" shows it for m_selectTime seconds of game
// time (a new message starts the time again). Shown, every material of every skinned mesh
// renderer below the character takes the outline shader with the colour "_OutlineColor" and the
// width "_Outline"; hidden, each renderer's materials take back the shader its first material had
// when the component started.

#include <cstddef>
#include <map>
#include <string>

#include <glm/vec4.hpp>

#include "engine/component.h"

namespace quor {

class SelectPlayer : public engine::Cloneable<SelectPlayer> {
public:
    static constexpr const char* kNormalShader = "Custom/ZyrChromeTT";
    static constexpr const char* kOutlineShader = "Custom/ZyrChromeTTOutline";

    SelectPlayer();

    void OnBegin() override;
    void OnFrame() override;

    void StartSelectPlayer();
    void Select(bool enable);

    std::string shaderNormal;
    std::string shaderOutline;
    float m_selectTime = 0.5f;
    float thickness = 0.02f;
    glm::vec4 m_bSelectColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_bEnable = false;
    float m_nextSelectBlink = 0.0f;
    // Index of the renderer among the character's skinned mesh renderers -> its first shader.
    std::map<std::size_t, std::string> shaderBooks_;
};

}  // namespace quor
