/*
 * Passes the battle flow's screen requests to the HUD's hooks and keeps its own record of the
 * result screens opened. ShowResult writes that record and IsOpen reads it together with the
 * isOpen hook, which keeps a result from opening twice. Hooks, record and listener are
 * process-wide: CloseAll drops the record between scenes, Reset drops all three.
 */
#include "battle/battle_screens.h"

#include <algorithm>
#include <utility>

#include "battle/battle_area_manager.h"

namespace quor {

namespace {

struct StandIn {
    std::vector<BattleScreens::Result> shown;
    std::vector<std::string> open;
    std::function<void(const BattleScreens::Result&)> listener;
};

StandIn& State() {
    static StandIn s;
    return s;
}

}  // namespace

BattleScreens::Hooks& BattleScreens::hooks() {
    static Hooks h;
    return h;
}

void BattleScreens::OnStartBattle() {
    if (BattleAreaManager* manager = BattleAreaManager::Current()) manager->StartBattle();
}

bool BattleScreens::HasStagePopup() { return hooks().hasStagePopup && hooks().hasStagePopup(); }

bool BattleScreens::IsOpen(const std::string& screen) {
    if (hooks().isOpen && hooks().isOpen(screen)) return true;
    const auto& open = State().open;
    return std::find(open.begin(), open.end(), screen) != open.end();
}

bool BattleScreens::ShowResult(const Result& content) {
    if (IsOpen(content.screen)) return false;
    // A hook that refuses leaves no record, so the flow can ask again on a later frame.
    if (hooks().showResult && !hooks().showResult(content)) return false;
    StandIn& s = State();
    // Recorded before the listener runs, so a listener that asks IsOpen already gets true.
    s.open.push_back(content.screen);
    s.shown.push_back(content);
    if (s.listener) s.listener(s.shown.back());
    return true;
}

void BattleScreens::GameUIUpdate() {
    if (hooks().gameUIUpdate) hooks().gameUIUpdate();
}

std::optional<std::int32_t> BattleScreens::ConsumeCount(eConsumeItem kind) {
    // nullopt means that no count is known, which is not the same as a count of 0.
    return hooks().consumeCount ? hooks().consumeCount(kind) : std::nullopt;
}

void BattleScreens::PlayMainPanelClip(int index) {
    if (hooks().playMainPanelClip) hooks().playMainPanelClip(index);
}

void BattleScreens::AddMissionEffect(engine::Object* target) {
    if (target && hooks().addMissionEffect) hooks().addMissionEffect(target);
}

const std::vector<BattleScreens::Result>& BattleScreens::Shown() { return State().shown; }

void BattleScreens::SetListener(std::function<void(const Result&)> listener) {
    State().listener = std::move(listener);
}

// Hooks and listener stay in place for the next scene.
void BattleScreens::CloseAll() {
    State().open.clear();
    State().shown.clear();
}

void BattleScreens::Reset() {
    hooks() = {};
    State() = {};
}

}  // namespace quor
