/*
 * The message sets a deadline and swaps the outline shader in; OnFrame swaps the recorded shaders
 * back once game time reaches the deadline. OnBegin must have recorded those shaders before the
 * first swap, or the outline's own shader would be the one remembered.
 */
#include "battle/select_player.h"

#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

SelectPlayer::SelectPlayer() { OnMessage("StartSelectPlayer", &SelectPlayer::StartSelectPlayer); }

void SelectPlayer::OnBegin() {
    if (shaderNormal.empty()) shaderNormal = kNormalShader;
    const auto renderers = object().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    for (std::size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i]->MaterialCount() > 0) shaderBooks_[i] = renderers[i]->material().shader;
    if (shaderOutline.empty()) shaderOutline = kOutlineShader;
}

void SelectPlayer::OnFrame() {
    if (m_bEnable && world().clock().GameTimeSeconds() >= m_nextSelectBlink) {
        m_bEnable = false;
        Select(false);
    }
}

void SelectPlayer::StartSelectPlayer() {
    m_bEnable = true;
    // At game time 10 with 0.5 s the outline ends at 10.5.
    m_nextSelectBlink = world().clock().GameTimeSeconds() + m_selectTime;
    Select(true);
}

void SelectPlayer::Select(bool enable) {
    const auto renderers = object().GetComponentsInChildren<engine::SkinnedMeshRenderer>(true);
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const auto book = shaderBooks_.find(i);
        for (engine::Material* m : renderers[i]->materials()) {
            if (enable) {
                m->shader = shaderOutline;
                m->SetColor("_OutlineColor", m_bSelectColor);
                m->SetFloat("_Outline", thickness);
            } else if (book != shaderBooks_.end()) {
                m->shader = book->second;
            }
        }
    }
}

}  // namespace quor
