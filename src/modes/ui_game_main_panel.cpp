/*
 * Runs the battle HUD: character info, gauges, missions, timer, skill, item and buff slots, and
 * the automatic-play toggle. Build makes the widget tree and fills the panel's fields, Renewal
 * writes what comes from the character data, and UpdateCharacterInfo writes what comes from the
 * controlled player object. OnFrame then follows health, mana and the remaining time, and rewrites
 * the number labels when a value differs from the last one shown. GameUIUpdate makes the mission
 * rows on first need and refreshes their counts. Battle, AI and network code reach the panel
 * through the callbacks set in InstallHooks, which look it up at the time of the call.
 */
#include "modes/ui_game_main_panel.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <fmt/format.h>

#include "battle/ai_ctrl.h"
#include "battle/battle_area_manager.h"
#include "battle/battle_screens.h"
#include "battle/character_action_state.h"
#include "battle/character_generator_ctrl.h"
#include "battle/character_status.h"
#include "battle/self_ctrl.h"
#include "core/app_mgr.h"
#include "core/cheat_gesture.h"
#include "core/config.h"
#include "core/helper.h"
#include "core/localize_string.h"
#include "core/sound_go_manager.h"
#include "core/ui/f_toggle.h"
#include "core/ui/ui_button_escape.h"
#include "data/char_data.h"
#include "data/class_support.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/zyr_online_data_table.h"
#include "engine/clip_player.h"
#include "engine/format.h"
#include "engine/object.h"
#include "engine/settings.h"
#include "engine/ui/anchor.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/sprite.h"
#include "engine/ui/texture.h"
#include "engine/ui/tween.h"
#include "engine/world.h"
#include "modes/battle_ui.h"
#include "modes/game_ui_manager.h"
#include "modes/hud_support.h"
#include "modes/ui_buff_unit.h"
#include "modes/ui_item_btn_unit.h"
#include "modes/ui_joystick.h"
#include "modes/ui_skill_btn_unit.h"
#include "net/dispatch_screen_hooks.h"

namespace quor {

namespace {

using engine::ui::Label;

GameInfo* Info() { return GameInfo::InstanceIfExists(); }
CharData* Character() {
    GameInfo* info = Info();
    return info ? info->CharData.get() : nullptr;
}

engine::Object* Player() {
    const AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->MyControlObject.Get() : nullptr;
}

// Null at each missing link: no app, no controlled object, or an object without a
// CharacterActionState. The potion handlers rely on this to do nothing when there is no player.
CharacterStatus* PlayerStatus() {
    engine::Object* player = Player();
    const auto* state = player ? player->GetComponent<CharacterActionState>() : nullptr;
    return state ? state->Status() : nullptr;
}

void PlayClick() {
    if (SoundGOManager* sound = SoundGOManager::Instance())
        sound->PlayAudioClip("SFX_UI_CLICK", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

std::optional<std::string> Text(int id) { return LocalizeString::Instance().GetText(id); }

// An index past the end gives null instead of reading outside the list, so a panel with fewer
// labels than the callers expect is tolerated.
Label* LabelAt(const std::vector<engine::Ref<Label>>& list, std::size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

Label* LabelOf(const engine::Ref<engine::Object>& o) {
    engine::Object* obj = o.Get();
    return obj ? obj->GetComponent<Label>() : nullptr;
}

// The gauge's lost fraction: 1 - value / maximum; a maximum of 0 shows the gauge empty.
float LostFraction(std::int32_t value, std::int32_t maximum) {
    // This test has to come before the division, where 0 / 0 would give NaN and carry it into the
    // gauge's position. Both numbers are cast first because an integer division would drop the
    // fraction: 30 of 120 gives 1 - 0.25 = 0.75 lost.
    if (maximum == 0) return 1.0f;
    return 1.0f - static_cast<float>(value) / static_cast<float>(maximum);
}

// value + maximum x 30 / 100 in 64 bits, capped at the maximum before the setter's own cap.
std::int32_t PotionValue(std::int32_t value, std::int32_t maximum) {
    // The product leaves 32 bits once the maximum passes 71,582,788, hence the wider type. With a
    // maximum of 250 the gain is 75: a value of 50 becomes 125, and 200 would reach 275 and is cut
    // to 250.
    const std::int64_t gain = static_cast<std::int64_t>(maximum) * 30 / 100;
    const std::int64_t sum = static_cast<std::int64_t>(value) + gain;
    return static_cast<std::int32_t>(sum < maximum ? sum : maximum);
}

// The mission text of a row: for a monster kill "name " first, then the text of the id after the
// label's own text; the plain text of the id otherwise.
void WriteMissionText(Label* label, const BattleMission& m, std::int32_t textId) {
    if (!label) return;
    const std::string text = Text(textId).value_or(std::string());
    if (m.kMissionType != BattleMission::eMISSIONTYPE::KILLMONSTER) {
        hud::SetText(label, text);
        return;
    }
    const GameInfo* info = Info();
    const GameTable* table = info ? info->GameTable() : nullptr;
    const ZyrOnlineDataTable* zyr = info ? info->ZyrOnlineData() : nullptr;
    // The name takes two lookups: the mission's kValue1 finds the monster row in the game table,
    // and that row's MonsterIndex finds the online-data row that holds the name. If either table
    // or row is absent, monster stays null and the label's current text is used as the prefix.
    const auto* row = table ? table->FindMonster(m.kValue1) : nullptr;
    const auto* monster =
        row && zyr
            ? zyr->FindMonster([index = row->MonsterIndex](const ZyrOnlineDataTable::Monster::Param& r) {
                  return r.index == index;
              })
            : nullptr;
    std::string own = monster ? monster->name + " " : label->Text();
    hud::SetText(label, own + text);
}

}  // namespace

// ---------------------------------------------------------------- the screen

void UIGameMainPanel::OnCreate() {
    FComponent::OnCreate();
    ClearClassTexture();
    if (FToggle* toggle = kAutoToggle.Get()) {
        // The callback holds a Ref to the panel and not a bare this, so a toggle that outlives the
        // panel gets true back without touching it.
        engine::Ref<UIGameMainPanel> self(this);
        toggle->EventCallBack = [self](int index, SelectEvent event) {
            UIGameMainPanel* panel = self.Get();
            return panel ? panel->OnCallbackToggleSelect(index, event) : true;
        };
    }
}

void UIGameMainPanel::OnActivated() {
    FComponent::OnActivated();
    const AppMgr* app = AppMgr::InstanceIfExists();
    // In free mode the FreeMode label takes the place of the info labels. Build puts it at the
    // same position as the first of them, so the two must not be visible together.
    if (app && app->FreeMode) {
        if (Label* free = kFreeMode.Get()) free->object().SetActive(true);
        for (const auto& label : kInfoLabelList)
            if (Label* l = label.Get()) l->object().SetActive(false);
    }
    const Config* config = app ? app->ConfigData() : nullptr;
    // Each activation sets the button from the config again, so a button that the cheat gesture
    // brought up in OnFrame is hidden here unless CheatButton is on.
    if (engine::Object* button = kCommandInputBtn.Get()) button->SetActive(config && config->CheatButton);
    ClearSingleMission();
    cheatTouch_ = 0;
    touchLimitTime_ = 1.0f;
    GameUIUpdate();
}

void UIGameMainPanel::OnBegin() {
    ClearSingleMission();
    GameUIUpdate();
}

void UIGameMainPanel::OnDeactivated() {
    FComponent::OnDeactivated();
    ClearClassTexture();
    // The list doubles as the sign that the rows exist. Once it is empty, the next GameUIUpdate
    // with a current battle manager calls MakeMissionRows again.
    labelObjectList_.clear();
}

void UIGameMainPanel::OnClose() {
    FComponent::OnClose();
    // The character data is held by GameInfo and not by this panel, so it must let go of the
    // panel's buff units when the panel closes. BindCharacterBuffs sets them again on the next
    // Renewal.
    if (CharData* c = Character(); c && !kBuffList.empty()) {
        c->attackBuffUnit_ = nullptr;
        c->defenseBuffUnit_ = nullptr;
    }
    ClearClassTexture();
}

void UIGameMainPanel::ClearSingleMission() {
    if (engine::ui::Sprite* s = kMissionBGSpr.Get()) s->SetSpriteName(std::string());
    hud::SetText(kMissionTextLabel.Get(), std::string());
    hud::SetText(kMissionCountLabel.Get(), std::string());
}

void UIGameMainPanel::ClearClassTexture() {
    // An empty name is also the signal for Renewal to load the class picture: it skips the load
    // while a name is set, so a change of class shows after this call and not before.
    if (engine::ui::Texture* t = kClassTex.Get()) t->SetTextureName(std::string());
}

void UIGameMainPanel::BindCharacterBuffs() {
    CharData* c = Character();
    // Both units are needed: with fewer than two in the list, neither pointer of the character is
    // changed. The first is the attack buff and the second the defense buff.
    if (!c || kBuffList.size() < 2) return;
    c->attackBuffUnit_ = UIBuffUnit::Indicator(kBuffList[0].Get());
    c->defenseBuffUnit_ = UIBuffUnit::Indicator(kBuffList[1].Get());
}

void UIGameMainPanel::Renewal(bool bChildren) {
    FComponent::Renewal(bChildren);
    GameInfo* info = Info();
    // Without character data, a test account is made from the generator's class. This must stay
    // ahead of the Character() calls below, which would otherwise find nothing to show.
    if (info && !info->CharData)
        if (const auto* generator = world().FindComponent<CharacterGeneratorCtrl>())
            info->TestAccountCharData(generator->classT_);
    UpdateConsumeItem();
    for (std::size_t i = 0; i < 2 && i < kBuffList.size(); ++i)
        if (UIBuffUnit* unit = kBuffList[i].Get()) unit->object().SetActive(false);
    if (const CharData* c = Character()) {
        engine::ui::Texture* tex = kClassTex.Get();
        // The picture is loaded once and then kept until ClearClassTexture empties the name. A
        // BaseClass with the value 1 gives "UI/Icon/Char/Class01.png".
        if (tex && tex->TextureName().empty())
            hud::LoadUITexture(
                tex, "UI/Icon/Char/Class0" + std::to_string(static_cast<int>(c->BaseClass)) + ".png");
        hud::SetText(kLevel.Get(), std::to_string(c->Level));
        hud::SetText(kMobileLevel.Get(), std::to_string(c->MobileLevel));
        hud::SetText(LabelAt(kInfoLabelList, 0), "서버");
        hud::SetText(LabelAt(kInfoLabelList, 1), info ? info->ServerName() : std::string());
        hud::SetText(LabelAt(kInfoLabelList, 2),
                     ClassSupport::GetClassName(c->BaseClass, [](int id) { return Text(id); }).value_or(""));
        hud::SetText(LabelAt(kInfoLabelList, 3), c->HanName);
        BindCharacterBuffs();
    }
    // These are the templates that MakeMissionRows copies, so they stay hidden. The copies are
    // separate objects, are not in this list and are left as they are.
    for (const auto& row : kMissionList)
        if (engine::Object* o = row.Get()) o->SetActive(false);
    UpdateCharacterInfo();
    GameUIUpdate();
}

// ---------------------------------------------------------------- missions

void UIGameMainPanel::GameUIUpdate() {
    BattleAreaManager* manager = BattleAreaManager::Current();
    if (!manager) return;
    // Rows are made before the loop because the loop writes through the label references that
    // MakeMissionRows stores in each mission. If no mission gets a row the list stays empty, and
    // the attempt is repeated on the next update.
    if (labelObjectList_.empty()) MakeMissionRows();
    for (BattleMission& m : manager->Missions) {
        if (m.kMissionType == BattleMission::eMISSIONTYPE::NONE) continue;
        Label* count = LabelOf(m._kMissionCountLabel);
        // A mission without a count label is skipped whole, its success colour and text included.
        if (!count) continue;
        const auto format = Text(kCountText);
        hud::SetText(count,
                     format ? engine::Format(*format, m.nowmisstion(), m.maxmisstion()) : std::string());
        // A goal of 0 or less does not count as reached. With a goal of 10, a count of 9 stops
        // here, while 10 goes on to recolour the background and write the success text.
        if (m.maxmisstion() <= 0 || m.nowmisstion() < m.maxmisstion()) continue;
        if (engine::Object* bg = m._kMissionBGSpr.Get())
            if (auto* sprite = bg->GetComponent<engine::ui::Sprite>())
                sprite->SetColor(MissionSuccessBGColor);
        // An id of -1 means that the mission has no success text, and the row then keeps its first
        // one.
        if (Label* text = LabelOf(m._kMissionTextLabel); text && m.kSuccessMissionStringID != -1)
            WriteMissionText(text, m, m.kSuccessMissionStringID);
    }
}

void UIGameMainPanel::MakeMissionRows() {
    BattleAreaManager* manager = BattleAreaManager::Current();
    if (!manager) return;
    using T = BattleMission::eMISSIONTYPE;
    for (std::size_t i = 0; i < manager->Missions.size(); ++i) {
        BattleMission& m = manager->Missions[i];
        int panel = -1;
        // The time limit is tested first and so wins over the type: an item mission with a limit
        // gets the yellow row, not the blue one. A type that matches no branch leaves panel at -1
        // and gets no row.
        if (m.kLimitTime > 0)
            panel = static_cast<int>(MissionPanel::yellow_no_spr);
        else if (m.kMissionType == T::DROPITEM)
            panel = static_cast<int>(MissionPanel::blue_item_spr);
        else if (m.kMissionType == T::KILLMONSTER)
            panel = static_cast<int>(MissionPanel::red_mon_spr);
        else if (m.kMissionType == T::MONSTERCOUNT || m.kMissionType == T::KILLBOSSMONSTER)
            panel = static_cast<int>(MissionPanel::red_no_spr);
        engine::Object* templ = panel >= 0 && static_cast<std::size_t>(panel) < kMissionList.size()
                                    ? kMissionList[panel].Get()
                                    : nullptr;
        if (!templ) continue;
        // The copy goes under the template's own parent, so the template's local x and z can be
        // reused for it below.
        engine::Object* row = world().Instantiate(*templ, templ->Parent());
        if (!row) continue;
        row->SetActive(true);
        const glm::vec3 at = templ->LocalPosition();
        // The height follows the mission's index and not the number of rows made so far: the
        // mission at index 2 sits at -2 x kRowSpacing, whether or not the ones before it got a
        // row.
        row->SetLocalPosition({at.x, static_cast<float>(i) * -kRowSpacing, at.z});
        for (Label* label : row->GetComponentsInChildren<Label>(true)) {
            // Labels are told apart by object name: "Text" is the mission text and a label with
            // another name is taken as the count. Build's names for the row children have to keep
            // to this.
            if (label->object().name() == "Text")
                m._kMissionTextLabel = &label->object();
            else
                m._kMissionCountLabel = &label->object();
        }
        // A background or icon that the mission already refers to is kept. The two label
        // references above are overwritten instead, so they point at the newest row.
        if (!m._kMissionBGSpr)
            if (auto* sprite = row->GetComponentInChildren<engine::ui::Sprite>(true))
                m._kMissionBGSpr = &sprite->object();
        if (!m._kTex)
            if (auto* tex = row->GetComponentInChildren<engine::ui::Texture>(true)) m._kTex = &tex->object();
        WriteMissionText(LabelOf(m._kMissionTextLabel), m, m.kMissionStringID);
        if (engine::Object* texObj = m._kTex.Get(); texObj && !m.kIconName.empty())
            hud::LoadUITexture(texObj->GetComponent<engine::ui::Texture>(),
                               Helper::DeleteExt(std::string_view(m.kIconName)) + ".png");
        labelObjectList_.emplace_back(row);
    }
}

// ---------------------------------------------------------------- the character

void UIGameMainPanel::UpdateConsumeItem() {
    // The position in the list is used directly as the eConsumeItem value, so the buttons must
    // stand in the order of that enum. Without character data each button is set up with a count
    // of 0.
    const CharData* c = Character();
    for (std::size_t i = 0; i < kItemBtnList.size() && i < 4; ++i)
        if (UIItemBtnUnit* button = kItemBtnList[i].Get())
            button->InitItem(static_cast<int>(i),
                             c ? c->GetMobileDatasInvenItemCount(static_cast<eConsumeItem>(i)) : 0);
}

void UIGameMainPanel::SetSelfCtrlObject(engine::Object* object) {
    // The object is stored first because UpdateCharacterInfo reads the player back from AppMgr. In
    // the other order it would show the previous character.
    if (AppMgr* app = AppMgr::InstanceIfExists()) app->MyControlObject = object;
    UpdateCharacterInfo();
}

void UIGameMainPanel::SetSelfCtrlSkill(int index, const std::string& iconName, SkillInfo* skill) {
    if (index < 0 || static_cast<std::size_t>(index) >= kSkillBtnList.size()) return;
    if (UISkillBtnUnit* button = kSkillBtnList[static_cast<std::size_t>(index)].Get())
        button->InitSkillBtn(index, iconName, skill);
}

void UIGameMainPanel::UpdateCharacterInfo() {
    engine::Object* player = Player();
    const auto* state = player ? player->GetComponent<CharacterActionState>() : nullptr;
    if (!state) return;
    engine::Settings& settings = engine::CurrentSettings();
    // Without a saved choice the toggle is left alone, which after Build means manual play.
    if (settings.Has(kAutoPlayKey))
        if (FToggle* toggle = kAutoToggle.Get()) {
            SoundGOManager* sound = SoundGOManager::Instance();
            const bool blocked = sound && sound->blockPlay();
            // OnCallbackToggleSelect plays the click sound, which must not be heard when the saved
            // choice is merely restored. The earlier block state is put back afterwards, not plain
            // false, so a block that was already on stays on.
            if (sound) sound->SetBlockPlay(true);
            toggle->SetToggle(settings.GetInt(kAutoPlayKey), SelectEvent::Click);
            if (sound) sound->SetBlockPlay(blocked);
        }
    const CharacterStatus* status = state->Status();
    if (!status) return;
    // Forgetting the shown values makes the next OnFrame write all four labels again, even when
    // the new character's numbers equal the old one's.
    shownValues_ = {};
    hud::SetText(LabelAt(kHPLabelList, 0), std::to_string(status->HP()));
    hud::SetText(LabelAt(kHPLabelList, 1), std::to_string(status->MAX_HP()));
    hud::SetText(LabelAt(kMPLabelList, 0), std::to_string(status->MP()));
    hud::SetText(LabelAt(kMPLabelList, 1), std::to_string(status->MAX_MP()));
    // A lost share of 1 aims both gauges at empty. OnFrame then aims them at the real share, so
    // they fill up from wherever they stand.
    SetHPHeight(1.0f);
    SetMPHeight(1.0f);
    GameUIManager::ForEachButtonSkill(*player, [this](int index, const std::string& icon, SkillInfo* skill) {
        SetSelfCtrlSkill(index, icon, skill);
    });
}

namespace {

void MoveGauge(engine::ui::TweenPosition* tween, int height, float lost) {
    if (!tween) return;
    // Every call starts the tween again from where the fill stands, the same end too: called each
    // frame, the fill eases towards its end, closing a share of the gap each frame.
    tween->from = tween->object().LocalPosition();
    // With nothing lost the end is kGaugeTop, where MakeGauge places the fill; with 0.25 lost it
    // lies a quarter of the height lower. The x and z of 0 match the fill's place in MakeGauge.
    tween->to = {0.0f, UIGameMainPanel::kGaugeTop - static_cast<float>(height) * lost, 0.0f};
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace

void UIGameMainPanel::SetHPHeight(float lost) { MoveGauge(kHPTweenPos.Get(), kTweenHeight, lost); }
void UIGameMainPanel::SetMPHeight(float lost) { MoveGauge(kMPTweenPos.Get(), kTweenHeight, lost); }

bool UIGameMainPanel::OnCallbackToggleSelect(int index, SelectEvent event) {
    // Events other than a click change no controller, though they still play the sound below.
    if (event == SelectEvent::Click)
        if (engine::Object* player = Player()) {
            auto* ai = player->GetComponent<AICtrl>();
            auto* self = player->GetComponent<SelfCtrl>();
            // Both controllers must be there before either is switched, so that one takes over as
            // the other is turned off. Enabling both would leave the AI and the player's input
            // driving the same character.
            if (ai && self) {
                ai->SetEnabled(index != kManualState);
                self->SetEnabled(index == kManualState);
                // The saved number is handed back to SetToggle as an index by UpdateCharacterInfo.
                // Therefore 0 and 1 must match the places of "Auto" and "Manual" in the toggle's
                // button list, which Build fills in that order.
                engine::CurrentSettings().SetInt(kAutoPlayKey, ai->enabled() ? 0 : 1);
                if (ai->enabled()) ai->AIMODE(AICtrl::AIMode::Mission);
            }
        }
    PlayClick();
    return true;
}

void UIGameMainPanel::OnClickHpPotion() {
    if (CharacterStatus* s = PlayerStatus()) s->HP(PotionValue(s->HP(), s->MAX_HP()));
}

void UIGameMainPanel::OnClickMpPotion() {
    if (CharacterStatus* s = PlayerStatus()) s->MP(PotionValue(s->MP(), s->MAX_MP()));
}

void UIGameMainPanel::OnClickPause() {
    if (GameUIManager* game = GameUIManager::Instance()) game->ShowUI(kPausePopup, 0.0f, true);
    PlayClick();
}

void UIGameMainPanel::OnClickInven() {
    // An inventory that is already active is not shown a second time, but the click still sounds.
    if (GameUIManager* game = GameUIManager::Instance(); game && !game->GetActiveUI(kInventoryPopup))
        game->ShowUI(kInventoryPopup, 0.0f, true);
    PlayClick();
}

void UIGameMainPanel::OnClickInput() {
    // The console's command box answers "PushInput" on its scene object.
    if (engine::Object* input = world().Find("InputTest")) input->SendMessage("PushInput");
}

void UIGameMainPanel::OnAppPause(bool paused) {
    // Nothing is done on the way into the pause. The pause popup is opened on the return to the
    // app, and then only while the battle state is BATTLE_STATE_START.
    if (paused) return;
    const BattleAreaManager* manager = BattleAreaManager::Current();
    if (!manager || manager->battleState != BattleAreaTypes::BATTLE_STATE::BATTLE_STATE_START) return;
    // Build gives the pause button a UIButtonEscape of its own, so one entry is read as no other
    // screen having added one. With more entries the popup is not put on top.
    if (UIButtonEscape::ButtonEscapeList().size() == 1) OnClickPause();
}

void UIGameMainPanel::PlayClipRealtime(int index) { PlayRealtime(index, nullptr); }

namespace {

// Rounds to the nearest hundredth, with halves going away from zero: 83.456 seconds give 8346.
long long TimerHundredths(float seconds) { return std::llround(static_cast<double>(seconds) * 100.0); }

// For example, 8346 gives "[b]83[/b].46".
std::string TimerTextOf(long long hundredths) {
    // "{0:[b]0[/b].00}" of the time rounded to two decimals, from its whole hundredths.
    if (hundredths < 0) return fmt::format("[b]{}[/b].{:02}", hundredths / 100, hundredths % 100);
    char text[48] = "[b]";
    // The conversion cannot run out of room: a 64-bit count divided by 100 has at most 17 digits
    // and the range holds 25. The five characters of the closing tag and point and the two
    // decimals then end by position 35 of the 48.
    char* at = std::to_chars(text + 3, text + 28, hundredths / 100).ptr;
    for (const char c : std::string_view("[/b].")) *at++ = c;
    // Both decimals are written one by one, so a remainder of 5 comes out as "05".
    const int cents = static_cast<int>(hundredths % 100);
    *at++ = static_cast<char>('0' + cents / 10);
    *at++ = static_cast<char>('0' + cents % 10);
    return std::string(text, at);
}

}  // namespace

std::string UIGameMainPanel::TimerText(float seconds) { return TimerTextOf(TimerHundredths(seconds)); }

BattleAreaManager* UIGameMainPanel::FrameManager() {
    AppMgr* app = AppMgr::InstanceIfExists();
    engine::Component* c = app ? app->CURRENT_BATTLE_MANAGER() : nullptr;
    if (!c) return nullptr;
    // A component's type never changes: the same one casts the same.
    if (!managerSeen_.Refers(c)) {
        managerSeen_ = engine::Ref<engine::Component>::Lasting(c);
        manager_ = dynamic_cast<BattleAreaManager*>(c);
    }
    return manager_;
}

CharacterStatus* UIGameMainPanel::FramePlayerStatus() {
    engine::Object* player = Player();
    if (!player) return nullptr;
    const CharacterActionState* state = playerState_.Get();
    // The remembered state is valid only for the object it was taken from. A different controlled
    // object, or a state on its way to destruction, forces a new lookup; otherwise the HUD would
    // go on showing the former character.
    if (!state || &state->object() != player || state->IsBeingDestroyed()) {
        playerState_ = player->GetComponent<CharacterActionState>();
        state = playerState_.Get();
    }
    return state ? state->Status() : nullptr;
}

void UIGameMainPanel::OnFrame() {
    const CharacterStatus* s = FramePlayerStatus();
    // A time scale of 0 stops the whole step, so numbers, gauges, timer and the cheat gesture all
    // stand still while the game is paused.
    if (!s || world().clock().TimeScale() == 0.0f) return;
    // The numbers are written when they change.
    const std::array<std::int32_t, 4> values = {s->HP(), s->MAX_HP(), s->MP(), s->MAX_MP()};
    for (std::size_t i = 0; i < values.size(); ++i) {
        // An empty entry, as UpdateCharacterInfo leaves it, counts as changed, and so a value of 0
        // is still written the first time.
        if (shownValues_[i] && *shownValues_[i] == values[i]) continue;
        shownValues_[i] = values[i];
        // Indices 0 and 1 go to the HP labels and 2 and 3 to the MP labels, with i % 2 choosing
        // current or maximum: i = 3 writes the maximum MP.
        hud::SetText(LabelAt(i < 2 ? kHPLabelList : kMPLabelList, i % 2), std::to_string(values[i]));
    }
    // Unlike the labels, the gauges are set on each running frame even when nothing changed,
    // because MoveGauge's easing depends on being started again and again.
    SetHPHeight(LostFraction(s->HP(), s->MAX_HP()));
    SetMPHeight(LostFraction(s->MP(), s->MAX_MP()));
    // A negative remaining time leaves the timer labels as they are.
    if (BattleAreaManager* manager = FrameManager(); manager && manager->LeftTime() >= 0.0f) {
        // The text changes with the shown hundredths only.
        const long long hundredths = TimerHundredths(manager->LeftTime());
        if (timerHundredths_ != hundredths) {
            timerHundredths_ = hundredths;
            timerText_ = TimerTextOf(hundredths);
        }
        if (engine::Object* o = manager->TimeMissionCountLabel()) {
            // The label is looked up again when the manager names another object or the remembered
            // label is gone, which spares a component search on the other frames.
            if (timeLabelObject_.Get() != o || !timeLabel_ || timeLabel_->IsBeingDestroyed()) {
                timeLabelObject_ = o;
                timeLabel_ = o->GetComponent<Label>();
            }
            hud::SetText(timeLabel_.Get(), timerText_);
        }
        hud::SetText(kMissionCountLabel.Get(), timerText_);
    }
    // The two fields carry the gesture's progress from frame to frame, and OnActivated sets them
    // back to 0 and 1 second. The button is only switched on here, not off.
    if (CheatGesture::Step(world(), cheatTouch_, touchLimitTime_))
        if (engine::Object* button = kCommandInputBtn.Get(); button && !button->ActiveSelf())
            button->SetActive(true);
}

// ---------------------------------------------------------------- the slots

void UIGameMainPanel::InstallHooks() {
    // The callbacks find the panel by name on each call and hold no pointer to it. They can
    // therefore be installed before the panel exists and go on working after it is built anew.
    const auto panel = []() -> UIGameMainPanel* {
        GameUIManager* game = GameUIManager::Instance();
        return game ? game->GetUI<UIGameMainPanel>(kName) : nullptr;
    };
    const auto itemButton = [panel](int index) -> UIItemBtnUnit* {
        UIGameMainPanel* p = panel();
        if (!p || index < 0 || static_cast<std::size_t>(index) >= p->kItemBtnList.size()) return nullptr;
        return p->kItemBtnList[static_cast<std::size_t>(index)].Get();
    };
    auto& screens = BattleScreens::hooks();
    // Each slot is filled only when empty, so calling this again changes nothing, and a callback
    // that someone else set earlier is kept.
    if (!screens.gameUIUpdate)
        screens.gameUIUpdate = [panel] {
            if (UIGameMainPanel* p = panel()) p->GameUIUpdate();
        };
    if (!screens.consumeCount)
        screens.consumeCount = [itemButton](eConsumeItem kind) -> std::optional<std::int32_t> {
            if (const UIItemBtnUnit* b = itemButton(static_cast<int>(kind))) return b->COUNT();
            // No value means that there is no such button, which the caller can tell apart from a
            // button whose count is 0.
            return std::nullopt;
        };
    if (!screens.playMainPanelClip)
        screens.playMainPanelClip = [panel](int index) {
            if (UIGameMainPanel* p = panel()) p->PlayClipRealtime(index);
        };
    auto& link = AICtrl::Link();
    if (!link.pressConsumable)
        link.pressConsumable = [itemButton](int index) {
            UIItemBtnUnit* b = itemButton(index);
            // The result tells the AI whether the item was really pressed: a missing button, or
            // one for which IsOnItem is false, gives false and no click.
            if (!b || !b->IsOnItem()) return false;
            b->OnClickItem();
            return true;
        };
    auto& dispatch = DispatchScreenHooks::Get();
    if (!dispatch.updateConsumeItem)
        dispatch.updateConsumeItem = [](FComponent* hud) {
            // The hook receives a general component, and one of another screen type is ignored.
            if (auto* p = dynamic_cast<UIGameMainPanel*>(hud)) p->UpdateConsumeItem();
        };
}

// ---------------------------------------------------------------- the widgets

namespace {

engine::Object* Child(engine::Object* parent, const char* name, float x = 0.0f, float y = 0.0f) {
    engine::Object* o = parent->world().CreateObject(name, parent);
    o->SetLocalPosition({x, y, 0.0f});
    return o;
}

Label* MakeLabel(engine::Object* parent, const char* name, float x, float y, int size = 22) {
    auto* label = Child(parent, name, x, y)->AddComponent<Label>();
    label->SetFontSize(size);
    label->SetDepth(20);
    return label;
}

engine::ui::Sprite* MakeSprite(engine::Object* parent, const char* name, const char* sprite, float w, float h,
                               float x = 0.0f, float y = 0.0f) {
    auto* s = Child(parent, name, x, y)->AddComponent<engine::ui::Sprite>();
    s->SetAtlasName("Game");
    s->SetSpriteName(sprite);
    s->SetSize(w, h);
    s->SetDepth(15);
    return s;
}

// Returns the child "Root" and not the anchor itself, so callers lay out their widgets relative to
// the anchored corner. The x and y they pass are the edges of the 1280 x 720 design measured from
// its centre, such as -640 and 360 for the top left.
engine::Object* Anchored(engine::Object* panel, const char* name, engine::ui::Anchor::Side side, float x,
                         float y) {
    engine::Object* anchor = Child(panel, name, x, y);
    anchor->AddComponent<engine::ui::Anchor>()->SetSide(side);
    return Child(anchor, "Root");
}

template <class F>
engine::ui::Button* MakeButton(engine::Object* parent, const char* name, const char* sprite, float x, float y,
                               engine::Ref<UIGameMainPanel> panel, F onClick) {
    engine::ui::Sprite* s = MakeSprite(parent, name, sprite, 72.0f, 72.0f, x, y);
    auto* button = s->object().AddComponent<engine::ui::Button>();
    // The handler keeps a Ref and a member function pointer, so a click that comes after the panel
    // is gone does nothing.
    button->AddClickHandler([panel, onClick] {
        if (UIGameMainPanel* p = panel.Get()) (p->*onClick)();
    });
    return button;
}

// A gauge: Now and Max labels and the Fill sprite that its tween moves.
engine::ui::TweenPosition* MakeGauge(engine::Object* root, const char* name, float y,
                                     std::vector<engine::Ref<Label>>& labels) {
    engine::Object* gauge = Child(root, name, 120.0f, y);
    // The order matters: UpdateCharacterInfo and OnFrame take entry 0 as the current value and
    // entry 1 as the maximum.
    labels.emplace_back(MakeLabel(gauge, "Now", -40.0f, 0.0f));
    labels.emplace_back(MakeLabel(gauge, "Max", 40.0f, 0.0f));
    engine::ui::Sprite* fill = MakeSprite(gauge, "Fill", name == std::string("HP") ? "gauge_hp" : "gauge_mp",
                                          200.0f, 52.0f, 0.0f, UIGameMainPanel::kGaugeTop);
    auto* tween = fill->object().AddComponent<engine::ui::TweenPosition>();
    tween->SetDuration(UIGameMainPanel::kGaugeSeconds);
    // Start and end are the same at first, so the tween has nothing to move until MoveGauge gives
    // it an end.
    tween->from = tween->to = fill->object().LocalPosition();
    return tween;
}

}  // namespace

engine::Object* UIGameMainPanel::Build(const BattleUISite& site, engine::Object* parent) {
    engine::Object* o = site.world.CreateObject(kName, parent);
    // The object stays inactive until the last step, since OnCreate and OnActivated read fields
    // such as kAutoToggle, kFreeMode and kInfoLabelList that are filled in below.
    o->SetActive(false);
    o->AddComponent<engine::ui::Panel>()->SetDepth(10);
    // Clip 0: the panel's entrance at the start of a tower stage; clip 1: its exit when the tower
    // battle ends.
    auto* clips = o->AddComponent<engine::ClipPlayer>();
    clips->AddClip({"GameMainPanelIntro", kIntroClipLength, engine::AnimationClip::Wrap::Once, {}});
    clips->AddClip({"GameMainPanelEnd", kIntroClipLength, engine::AnimationClip::Wrap::Once, {}});
    auto* hud = o->AddComponent<UIGameMainPanel>();
    engine::Ref<UIGameMainPanel> self(hud);
    using Side = engine::ui::Anchor::Side;

    // The character.
    engine::Object* lt = Anchored(o, "LT", Side::TopLeft, -640.0f, 360.0f);
    hud->kClassTex = Child(lt, "ClassTex", 48.0f, -48.0f)->AddComponent<engine::ui::Texture>();
    hud->kLevel = MakeLabel(lt, "Level", 120.0f, -20.0f);
    hud->kMobileLevel = MakeLabel(lt, "MobileLevel", 200.0f, -20.0f);
    hud->kFreeMode = MakeLabel(lt, "FreeMode", 120.0f, -50.0f);
    hud->kFreeMode->object().SetActive(false);
    // Renewal writes to these labels by index (caption, server name, class name, character name),
    // so a new label belongs at the end.
    const char* infoNames[] = {"ServerCaption", "ServerName", "ClassName", "CharName"};
    for (int i = 0; i < 4; ++i)
        hud->kInfoLabelList.emplace_back(MakeLabel(lt, infoNames[i], 120.0f + 90.0f * i, -50.0f, 18));
    hud->kHPTweenPos = MakeGauge(lt, "HP", -90.0f, hud->kHPLabelList);
    hud->kMPTweenPos = MakeGauge(lt, "MP", -130.0f, hud->kMPLabelList);

    // The missions: the single-mission widgets and the five row templates.
    engine::Object* mission = Child(o, "Mission", -520.0f, 180.0f);
    hud->kMissionBGSpr = MakeSprite(mission, "Spr", "mission_bg", 240.0f, 40.0f);
    hud->kMissionTextLabel = MakeLabel(mission, "Text", -40.0f, 0.0f);
    hud->kMissionCountLabel = MakeLabel(mission, "Count", 90.0f, 0.0f);
    engine::Object* list = Child(mission, "List", 0.0f, -60.0f);
    // MakeMissionRows uses a MissionPanel value as an index into kMissionList, so these names must
    // stay in the order of that enum.
    const char* rows[] = {"red_no_spr", "blue_item_spr", "red_mon_spr", "blue_dummy_spr", "yellow_no_spr"};
    for (const char* name : rows) {
        engine::Object* row = Child(list, name);
        MakeSprite(row, "BG", name, 260.0f, 44.0f);
        Child(row, "Icon", -110.0f, 0.0f)->AddComponent<engine::ui::Texture>()->SetSize(36.0f, 36.0f);
        MakeLabel(row, "Text", -20.0f, 0.0f, 18);
        MakeLabel(row, "Count", 100.0f, 0.0f, 18);
        row->SetActive(false);
        hud->kMissionList.emplace_back(row);
    }

    // The skill and consumable buttons.
    engine::Object* rb = Anchored(o, "RB", Side::BottomRight, 640.0f, -360.0f);
    for (int i = 0; i < 4; ++i) {
        engine::Object* b = UISkillBtnUnit::Build(rb, engine::Format("SkillBtnUnit_{0:00}", i), i);
        // The buttons run leftwards from the bottom right corner: i = 2 lies at x = -100 - 220 =
        // -320.
        b->SetLocalPosition({-100.0f - 110.0f * i, 100.0f, 0.0f});
        hud->kSkillBtnList.emplace_back(b->GetComponent<UISkillBtnUnit>());
    }
    for (int i = 0; i < 4; ++i) {
        engine::Object* b = UIItemBtnUnit::Build(rb, engine::Format("ItemBtnUnit_{0:00}", i));
        b->SetLocalPosition({-100.0f - 90.0f * i, 220.0f, 0.0f});
        // UpdateConsumeItem and the hooks treat the place in this list as the kind of consumable,
        // so the order of adding is part of the contract.
        hud->kItemBtnList.emplace_back(b->GetComponent<UIItemBtnUnit>());
    }

    // The buff icons.
    engine::Object* cb = Anchored(o, "CB", Side::Bottom, 0.0f, -360.0f);
    for (int i = 0; i < 2; ++i) {
        engine::Object* b = UIBuffUnit::Build(cb, engine::Format("BuffSpr_{0:00}", i));
        b->SetLocalPosition({-40.0f + 80.0f * i, 160.0f, 0.0f});
        hud->kBuffList.emplace_back(b->GetComponent<UIBuffUnit>());
    }

    // The on-screen joystick, bottom left (its centre at screen point (160, 160) of the design's
    // 1280 x 720, origin bottom left).
    engine::Object* lb = Anchored(o, "LB", Side::BottomLeft, -640.0f, -360.0f);
    UIJoystick::Build(lb, "Joystick")->SetLocalPosition({kJoystickX, kJoystickY, 0.0f});

    // The automatic-play toggle (manual at start, as the controllers) and the buttons.
    engine::Object* rt = Anchored(o, "RT", Side::TopRight, 640.0f, 360.0f);
    engine::Object* toggleObj = Child(rt, "AutoToggle", -320.0f, -50.0f);
    auto* toggle = toggleObj->AddComponent<FToggle>();
    // The order gives the toggle's indices, 0 for "Auto" and 1 for "Manual", the same numbers that
    // are saved under kAutoPlayKey.
    for (const char* state : {"Auto", "Manual"}) {
        engine::ui::Sprite* s = MakeSprite(toggleObj, state, state, 96.0f, 48.0f);
        s->object().AddComponent<engine::ui::Button>();
        toggle->kBtnList.emplace_back(&s->object());
    }
    toggle->kSelect = kManualState;
    hud->kAutoToggle = toggle;
    engine::ui::Button* pause =
        MakeButton(rt, "PauseBtn", "btn_pause", -50.0f, -50.0f, self, &UIGameMainPanel::OnClickPause);
    // This entry is the one that OnAppPause counts on when it compares the escape list's size with
    // 1.
    pause->object().AddComponent<UIButtonEscape>();
    MakeButton(rt, "InvenBtn", "btn_inven", -130.0f, -50.0f, self, &UIGameMainPanel::OnClickInven);
    engine::ui::Button* input = MakeButton(rt, "CommandInputBtn", "btn_command", -210.0f, -50.0f, self,
                                           &UIGameMainPanel::OnClickInput);
    input->object().SetActive(false);
    hud->kCommandInputBtn = &input->object();

    o->SetActive(true);
    return o;
}

}  // namespace quor
