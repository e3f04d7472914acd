/*
 * Drives the loading screen from the app manager's running load. The background is taken on
 * activation, tried again in OnFrame while it is empty, and dropped on creation and deactivation.
 * OnFrame also passes the load's progress to the bar.
 */
#include "core/ui/loading_popup.h"

#include "core/app_mgr.h"
#include "core/resource_mgr.h"
#include "core/ui/ui_ex_time_fill_amount.h"
#include "engine/ui/texture.h"
#include "engine/world.h"

namespace quor {

namespace {
LoadingPopup::AssetProbe& Probe() {
    static LoadingPopup::AssetProbe probe;
    return probe;
}
}  // namespace

void LoadingPopup::SetAssetProbe(AssetProbe probe) { Probe() = std::move(probe); }

bool LoadingPopup::HasBackground() const {
    const auto* bg = kBackground.Get();
    return bg && !bg->TextureName().empty();
}

void LoadingPopup::DropBackground() {
    if (auto* bg = kBackground.Get()) bg->SetTextureName({});
}

void LoadingPopup::TakeBackground() {
    auto* bg = kBackground.Get();
    if (!bg) return;
    bool found = false;
    // A probe that is set decides alone. With neither a probe nor a resource manager nothing is
    // found, and the next frame tries again.
    if (Probe()) {
        found = Probe()(kBackgroundBundle, kBackgroundPath);
    } else if (ResourceMgr* res = ResourceMgr::Instance()) {
        found = res->LoadFromAssetBundle(kBackgroundBundle, kBackgroundPath) != nullptr;
    }
    if (!found) return;
    bg->SetTextureName(kBackgroundPath);
}

void LoadingPopup::OnCreate() {
    FComponent::OnCreate();
    DropBackground();
}

void LoadingPopup::OnActivated() {
    FComponent::OnActivated();
    TakeBackground();
}

void LoadingPopup::OnDeactivated() {
    FComponent::OnDeactivated();
    DropBackground();
}

void LoadingPopup::OnFrame() {
    if (!HasBackground()) TakeBackground();
    AppMgr* app = AppMgr::InstanceIfExists();
    if (!app || !app->Async()) return;
    const float progress = app->Async()->Progress();
    // Progress 0.45 is passed on as it is, while 0.9 fills the bar.
    if (auto* bar = kBar.Get()) bar->SetFillAmountTime(progress >= 0.9f ? 1.0f : progress);
    engine::Clock& clock = world().clock();
    // Waits for the first progress; scales of 1 and above are left alone.
    if (progress > 0.0f && clock.TimeScale() < 1.0f) clock.SetTimeScale(1.0f);
}

}  // namespace quor
