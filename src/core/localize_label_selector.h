#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"

namespace quor {

// Beside an FLocalizeLabel: chooses the label's text id by game mode before its first frame.
class LocalizeLabelSelector : public engine::Cloneable<LocalizeLabelSelector> {
public:
    int32_t KeyZyrQira2 = -1;       // stage game type
    int32_t KeyDivazudeDevud = -1;  // infinite-tower game type
    // Not used.
    bool isInit = false;

    void OnBegin() override;
};

// Beside an FLocalizeLabel: the stage description. It takes the label over when it is made
// (the label's Key becomes -1) and chooses the text id each time it is activated: by game mode,
// and in the tower by the chosen stage level and the last tower result (the parameter-bag keys
// "Select_StageLevel" and "LastTowerFail").
class LocalizeLabelSelector_StageDesc : public engine::Cloneable<LocalizeLabelSelector_StageDesc> {
public:
    int32_t KeyZyrQira2 = -1;
    int32_t KeyDivazudeDevud = -1;               // the tower before its first stage
    int32_t KeyDivazudeDevud_StageSuccess = -1;  // after a cleared tower stage
    int32_t KeyDivazudeDevud_StageFail = -1;     // after a failed one

    // The id the selector would choose now; nullopt in a game type it does not handle.
    std::optional<int32_t> ChooseKey() const;

    void OnCreate() override;
    void OnActivated() override;
};

}  // namespace quor
