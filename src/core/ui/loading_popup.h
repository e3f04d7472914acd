#pragma once

#include <functional>
#include <string>

#include "core/ui/f_component.h"
#include "engine/ref.h"

namespace engine::ui {
class Texture;
}

namespace quor {

class UIExTimeFillAmount;

// "LoadingPopup": shows the progress of a scene load. Its bar follows the app manager's running
// load (1 once the load holds at 0.9 for its activation), and a load under way puts a slowed
// game (time scale below 1) back to 1. Its background is taken from the bundle "ui" when it
// opens and in every frame it has none; it is dropped when created and when closed.
class LoadingPopup : public FComponent {
public:
    static constexpr const char* kBackgroundBundle = "ui";
    static constexpr const char* kBackgroundPath = "UI/Texture/loading_bg.png";

    // Whether the bundle holds the asset. Without a probe the resource manager is asked
    // (LoadFromAssetBundle); tests set their own.
    using AssetProbe = std::function<bool(const std::string& bundleName, const std::string& path)>;
    static void SetAssetProbe(AssetProbe probe);

    LoadingPopup() : FComponent(TYPE::Popup) {}

    engine::Ref<engine::ui::Texture> kBackground;
    engine::Ref<UIExTimeFillAmount> kBar;

    bool HasBackground() const;

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;

private:
    void DropBackground();
    void TakeBackground();
};

}  // namespace quor
