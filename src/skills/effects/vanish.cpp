/*
 * Fades an after-image by a chain of delayed calls. StartUpdate freezes the pose and queues the
 * first tick; each tick draws the current ratio, moves on to the next and queues its successor,
 * until the table runs out and the object is destroyed.
 */
#include "skills/effects/vanish.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/world.h"

namespace quor {

void Vanish::OnBegin() {
    // A begin that comes after the first tick must not set the fade back.
    if (ratioIndex == 0) m_ratio = 1.0f;
    m_r = m_majorColor.r;
    m_g = m_majorColor.g;
    m_b = m_majorColor.b;
}

std::string Vanish::CurrentAnimationName(const engine::Animator* inAnimator) {
    std::string result;
    if (!inAnimator) return result;
    const engine::AnimatorStateInfo state = inAnimator->GetCurrentStateInfo(0);
    for (const auto& clip : inAnimator->Clips())
        if (clip && state.IsName(clip->name)) result = clip->name;
    return result;
}

void Vanish::StartUpdate(const engine::Animator* inAnimator) {
    // The first tick at the coming delayed-call stage (the creator writes the colour first),
    // then every kTick seconds.
    startedAt_ = world().clock().GameTimeSeconds();
    Invoke(
        "ImageProcess", [this] { Tick(0); }, 0.0f);
    const std::string clip = CurrentAnimationName(inAnimator);
    m_Time = inAnimator ? inAnimator->GetCurrentStateInfo(0).normalized_time : 0.0f;
    if (engine::Animator* own = GetComponent<engine::Animator>()) {
        if (!clip.empty()) own->Play(clip, 0, m_Time);
        // A zero-length update applies the pose that Play chose; it has to come before the
        // animator is switched off.
        own->Update(0.0f);
        own->SetEnabled(false);
    }
}

void Vanish::Tick(int index) {
    ImageProcess();
    if (IsBeingDestroyed() || object().IsBeingDestroyed()) return;
    // Counts from the start, not from now: a first tick 0.02 s late waits 0.03 s for the second,
    // and an overdue tick waits 0.
    const float next = startedAt_ + kTick * static_cast<float>(index + 1) - world().clock().GameTimeSeconds();
    Invoke(
        "ImageProcess", [this, index] { Tick(index + 1); }, next > 0.0f ? next : 0.0f);
}

void Vanish::ImageProcess() {
    m_baseColor = m_majorColor * m_ratio;
    SetColor(m_baseColor);
    AutoAddRatio();
}

void Vanish::SetColor(const glm::vec4& inColor) {
    for (engine::SkinnedMeshRenderer* r :
         object().GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
        for (engine::Material* m : r->materials()) m->SetMainColor(inColor);
}

void Vanish::AutoAddRatio() {
    ratioIndex += 1;
    // The fifth tick brings the index to 5, so it is held at 4 to keep the lookup below inside the
    // table.
    if (ratioIndex >= static_cast<int>(m_ratioTable.size())) {
        ratioIndex = static_cast<int>(m_ratioTable.size()) - 1;
        world().Destroy(&object());
    }
    m_ratio = std::clamp(m_ratioTable[static_cast<std::size_t>(ratioIndex)], 0.0f, 1.0f);
}

}  // namespace quor
