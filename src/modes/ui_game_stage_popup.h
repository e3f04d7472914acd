#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/ui/f_component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/ui/color.h"

namespace engine {
class Object;
namespace ui {
class Label;
}
}  // namespace engine

namespace quor {

struct BattleUISite;

// The tower stage banner "GameStagePopup": at the start of a tower stage it shows the stage the
// player came from, plays a clip that tells how far the player moved up or down, then shows the
// new stage and plays its final clip (8), whose end calls OnStartBattle. From its showing until
// then the player's controls are locked.
class UIGameStagePopup : public FComponent {
public:
    static constexpr const char* kName = "GameStagePopup";
    static constexpr int kFinalClip = 8;
    static constexpr int kClipCount = 9;
    static constexpr int kSlotCount = 6;
    static constexpr float kMoveClipLength = 0.5f;
    static constexpr float kFinalClipLength = 1.0f;

    UIGameStagePopup() : FComponent(TYPE::Panel) {}

    engine::Ref<engine::ui::Label> kStageLabel;
    engine::ui::Color stageLabelSuccessColor = engine::ui::Color::White();
    engine::ui::Color stageLabelFailColor = engine::ui::Color::White();
    engine::Ref<engine::Object> slotRoot;
    engine::ui::Color plusTextureColor = engine::ui::Color::White();
    std::vector<std::string> plusTextures;
    engine::ui::Color minusTextureColor = engine::ui::Color::White();
    // Two sets: entries 0..3 and 4..7.
    std::vector<std::string> minusTextures;

    void OnCreate() override;
    // Hiding deactivates at once; showing (wait and animation ignored) activates, hides the
    // slots, shows the selected stage, locks the player and starts the sequence (a second
    // showing runs a second sequence alongside).
    void SetUIActive(bool active, float waitTime, bool animate) override;
    // Hides the banner, then starts the current battle (when there is one).
    void OnStartBattle();

    // The clip that tells a move from `before` by `diff` (< 0) stages; nullopt for none.
    static std::optional<int> DownClip(int before, int diff);
    // The clip of a move up by `diff` (> 0) stages; nullopt above 4.
    static std::optional<int> UpClip(int diff);
    // The window [first, end) of minus textures used when moving down from `before`.
    static std::pair<int, int> DownWindow(int before);

    static engine::Object* Build(const BattleUISite& site, engine::Object* parent);

    // How many sequences were started on this banner.
    int SequenceRuns() const { return sequenceRuns_; }

private:
    engine::Routine DelayTest();
    // The slot textures in widget order: cycling through all of `textures` (up), or through the
    // window of the start (down) until an index past the list.
    void Dress(const std::vector<std::string>& textures, const engine::ui::Color& tint, bool down,
               int before);

    int iCurStage = 1;
    int sequenceRuns_ = 0;
};

}  // namespace quor
