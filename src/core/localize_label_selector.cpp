/*
 * Picks a label's text id from the configured game type and has the label show it. Both selectors
 * change nothing when the object has no label or the game type is not one they handle. One writes
 * its id once, at begin. The other sets the label's Key to -1 at creation and chooses afresh at
 * each activation, so a new stage result shows the next time the object is activated.
 */
#include "core/localize_label_selector.h"

#include "core/app_mgr.h"
#include "core/f_localize_label.h"

namespace quor {

namespace {

std::optional<eGameType> GameType() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    const Config* config = app ? app->ConfigData() : nullptr;
    if (!config) return std::nullopt;
    return config->GameType;
}

std::optional<int32_t> Param(const char* key) {
    const auto& get = AppMgr::hooks().getParam;
    return get ? get(key) : std::nullopt;
}

}  // namespace

void LocalizeLabelSelector::OnBegin() {
    auto* label = GetComponent<FLocalizeLabel>();
    if (!label) return;
    const auto type = GameType();
    if (type == eGameType::ZyrQira2)
        label->Key = KeyZyrQira2;
    else if (type == eGameType::DivazudeDevud)
        label->Key = KeyDivazudeDevud;
    else
        return;
    label->OnLocalize();
}

std::optional<int32_t> LocalizeLabelSelector_StageDesc::ChooseKey() const {
    const auto type = GameType();
    if (type == eGameType::ZyrQira2) return KeyZyrQira2;
    if (type != eGameType::DivazudeDevud) return std::nullopt;
    // A missing or zero level means no tower stage is behind the player, so the last result is not
    // even read: level 0 with LastTowerFail 0 gives KeyDivazudeDevud, level 3 with LastTowerFail 0
    // the success id.
    const std::optional<int32_t> level = Param("Select_StageLevel");
    if (!level || *level == 0) return KeyDivazudeDevud;
    const std::optional<int32_t> failed = Param("LastTowerFail");
    if (failed && *failed == 0) return KeyDivazudeDevud_StageSuccess;
    return KeyDivazudeDevud_StageFail;  // failed, or no result kept
}

void LocalizeLabelSelector_StageDesc::OnCreate() {
    if (auto* label = GetComponent<FLocalizeLabel>()) label->Key = -1;
}

void LocalizeLabelSelector_StageDesc::OnActivated() {
    auto* label = GetComponent<FLocalizeLabel>();
    if (!label) return;
    const std::optional<int32_t> key = ChooseKey();
    if (!key) return;
    label->Key = *key;
    label->OnLocalize();
}

}  // namespace quor
