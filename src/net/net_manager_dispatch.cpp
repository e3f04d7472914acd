// The two dispatchers of NetManager: every answer of the main server and of the game server,
// handled by its code on the main thread with the queue lock held. Each connection has a table
// from answer code to its one handler (the lists are net_answer_list.h); a code without a
// handler is logged and ignored.
//
// Each answer is read whole (its record and every run, counts checked against the frame's
// length) before anything is applied: a malformed answer is logged, changes nothing and ends the
// drain of this frame (the dispatcher returns false). Screens are found by name through their
// scene's screen manager; a screen that is not there is skipped. The screens' own operations that
// belong to later subsystems go through DispatchScreenHooks.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/app_mgr.h"
#include "core/game_world.h"
#include "core/qlog.h"
#include "core/sound_go_manager.h"
#include "core/text_log.h"
#include "core/ui/back_state.h"
#include "core/ui/f_component.h"
#include "core/ui/f_manager.h"
#include "core/ui/screen_managers.h"
#include "core/ui/ui_information_popup.h"
#include "core/ui/ui_parameter.h"
#include "core/ui/ui_text.h"
#include "core/ui/ui_yes_no_popup.h"
#include "data/char_data.h"
#include "data/game_info.h"
#include "data/game_table.h"
#include "data/mobile_item_data.h"
#include "engine/clock.h"
#include "engine/date_time.h"
#include "engine/random.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "net/dispatch_screen_hooks.h"
#include "net/net_answers.h"
#include "net/net_manager.h"
#include "net/net_result_text.h"
#include "net/state_answers.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace quor {

// The function-local static is built on the first call and then shared, so hooks set anywhere
// through Get() are the ones the handlers here see. Each hook is tested before it is called; an
// unset one just leaves out its step, and the rest of the handler still runs.
DispatchScreenHooks& DispatchScreenHooks::Get() {
    static DispatchScreenHooks hooks;
    return hooks;
}

namespace {

using P = UIParameter::EParamType;
using Span = std::span<const std::uint8_t>;

constexpr float kSceneLoadSeconds = 3.5f;

DispatchScreenHooks& Hooks() { return DispatchScreenHooks::Get(); }
FManager* Manager(std::string_view name) { return ScreenManagers::Find(name); }
UIParameter& Params() { return UIParameter::Instance(); }

// Without an AppMgr the scene counts as NONE. That is neither LOBBY nor GAME, so EnterFailure and
// ShowLoadingForStage then do nothing, while the handler of 1008 takes it as "not in the lobby"
// and asks for a lobby load.
SCENETYPE CurrentScene() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->SceneType() : SCENETYPE::NONE;
}

void SetTimeScale(float scale) {
    if (engine::World* w = GameWorld::Get()) w->clock().SetTimeScale(scale);
}

void LoadScene(const std::string& name, SCENETYPE type) {
    if (AppMgr* app = AppMgr::Instance()) app->LoadScene(name, type, kSceneLoadSeconds);
}

// A malformed answer: logged, nothing applied, the drain stops for this frame.
bool Refused(int code, const std::string& why) {
    // Returns false so that a handler can log and end the drain in one statement, "return
    // Refused(...)". Call it before the first change to game data, because the frame counts as not
    // applied.
    QLOG(Level1, "answer {} refused: {}", code, why);
    return false;
}

// Gives the fixed-size read the same shape as the run readers (frame and reason in, optional out),
// so that ReadAnswer can take either kind.
template <class T>
std::optional<T> ReadFixed(Span frame, std::string* why) {
    return NetUtil::PtrToStructure<T>(frame, why);
}

// An answer read by its reader; a malformed one is refused (logged) and comes back empty.
template <class Reader>
auto ReadAnswer(PacketType type, Span frame, Reader read) {
    std::string why;
    auto answer = read(frame, &why);
    // The false from Refused is dropped here. The caller sees the empty optional and has to return
    // false itself to stop the drain.
    if (!answer) Refused(static_cast<int>(type), why);
    return answer;
}

template <class T>
std::optional<T> ReadAnswer(PacketType type, Span frame) {
    return ReadAnswer(type, frame, ReadFixed<T>);
}

// An answer the player waits on: an unreadable one is taken as result 255 (logged), so that the
// player is not left waiting.
template <class T>
T ReadOrResult255(PacketType type, Span frame) {
    std::string why;
    if (auto answer = ReadFixed<T>(frame, &why)) return *answer;
    QLOG(Level1, "answer {} unreadable, taken as result 255: {}", static_cast<int>(type), why);
    // The braces value-initialise the record before the result is set, so a handler that reads
    // another field does not meet leftover memory.
    T unreadable{};
    unreadable.btResult = 255;
    return unreadable;
}

// The named information popup of a screen manager with a text and, when given, its OK action.
void ShowInformation(FManager* manager, const std::string& name, std::optional<int32_t> textId,
                     std::optional<BackState> back) {
    if (!manager) return;
    // dynamic_cast gives null both for a null pointer and for a screen of another type, so one
    // test covers a popup that is not there and a name that belongs to something else.
    auto* popup = dynamic_cast<UIInformationPopup*>(manager->ShowUI(name, 0.0f, true));
    if (!popup) return;
    // A text or action that is not given leaves the popup's current one untouched; it is not reset
    // to a default.
    if (textId) popup->TEXT_INDEX(*textId);
    if (back) popup->OKBUTTON_BACKSTATE(*back);
}

// The lobby's failure popup ("InformationPopup").
void FailurePopup(std::optional<int32_t> textId, std::optional<BackState> back) {
    ShowInformation(Manager(ScreenManagers::kLobby), "InformationPopup", textId, back);
}

// Show, Hide, Refresh, Screen and ActiveScreen all accept a null manager, so callers can pass the
// result of Manager() straight in, even when that scene's manager is not there.
void Show(FManager* manager, const std::string& name, float wait = 0.0f) {
    if (manager) manager->ShowUI(name, wait, true);
}
void Hide(FManager* manager, const std::string& name) {
    if (manager) manager->HideUI(name);
}
void Refresh(FManager* manager, const std::string& name) {
    if (manager) manager->Renewal(name);
}
FComponent* Screen(FManager* manager, std::string_view name) {
    return manager ? manager->GetUI(name) : nullptr;
}
// Differs from Screen in asking GetActiveUI instead of GetUI. Handlers use it where the choice
// depends on the screen being up, such as the account list in 1008 or the mixer in 10022 and
// 10031.
FComponent* ActiveScreen(FManager* manager, std::string_view name) {
    return manager ? manager->GetActiveUI(name) : nullptr;
}

std::string Text(int32_t id) { return UIText::GetOrEmpty(id); }

void PlayEnchantSound() {
    if (SoundGOManager* s = SoundGOManager::Instance())
        s->PlayAudioClip("SFX_ENCHANT", SoundGOManager::AUDIOTYPE::SFX_UI, false);
}

void Redress() {
    if (Hooks().redressLobbyCharacter) Hooks().redressLobbyCharacter();
}

// Finds the stage row whose BattleAreaManager equals the grade. Grades are one higher than the
// stored Select_StageLevel: grade 5 is kept as level 4. Returns null when there is no GameInfo, no
// table or no matching row, so callers must test it.
const GameTable::Stage::Param* StageOfGrade(int grade) {
    GameInfo* info = GameInfo::Instance();
    const GameTable* table = info ? info->GameTable() : nullptr;
    if (!table) return nullptr;
    return table->FindStage(
        [grade](const GameTable::Stage::Param& r) { return r.BattleAreaManager == grade; });
}

CharData* CurrentChar() {
    GameInfo* info = GameInfo::Instance();
    return info ? info->CharData.get() : nullptr;
}

// A Dungeon_Win that was not set counts as not won, so no reward is asked for or shown on a
// missing value.
bool IsWin() {
    auto win = Params().Get<eDungeonWin>(P::Dungeon_Win);
    return win && *win == eDungeonWin::Win;
}

template <class Answer>
void CopyMonsterCorrection(const Answer& a) {
    // A template because the answers 10008 and 10036 are different records that carry the same
    // correction fields. Both handlers call it before the scene load starts, so that the values
    // are in place for the new stage.
    GameInfo* info = GameInfo::Instance();
    if (!info) return;
    DungeonMonsterCorrectData& d = info->DungeonMonData;
    d.nMonLevel = static_cast<int32_t>(a.nMonLevel);
    d.nMonHP = static_cast<int32_t>(a.nMonHP);
    d.nDamageMin = static_cast<int32_t>(a.nDamageMin);
    d.nDamageMax = static_cast<int32_t>(a.nDamageMax);
    d.nDefense = static_cast<int32_t>(a.nDefense);
    d.nAttackRating = static_cast<int32_t>(a.nAttackRating);
    d.nSuccessfulBlocking = static_cast<int32_t>(a.nSuccessfulBlocking);
    // Both callers enter an ordinary dungeon or a tower stage, so a raid mark left from an earlier
    // run is cleared along with the new values.
    info->RaidStage = false;
}

// The loading popup before a stage load: on the lobby manager in the lobby, on the game manager
// in a game scene.
void ShowLoadingForStage() {
    const SCENETYPE scene = CurrentScene();
    if (scene == SCENETYPE::LOBBY)
        Show(Manager(ScreenManagers::kLobby), "LoadingPopup");
    else if (scene == SCENETYPE::GAME)
        Show(Manager(ScreenManagers::kGame), "LoadingPopup");
}

// 10008 and 10036 with a result other than 1.
void EnterFailure() {
    const SCENETYPE scene = CurrentScene();
    if (scene == SCENETYPE::LOBBY) {
        // In the lobby the player stays where they are and gets a popup. In a game scene there is
        // no popup here: the reason is left in AppMgr and the player is taken back to the lobby.
        FailurePopup(NetResultText::Enter(0), BackState::MainLobby);
    } else if (scene == SCENETYPE::GAME && Manager(ScreenManagers::kGame)) {
        if (AppMgr* app = AppMgr::InstanceIfExists())
            app->loopMissionPopupState_ = LoopMissionPopup::NOT_ENOUGH_KEY;
        // The time scale goes back to 1 before the lobby loads, as on the regular way back in
        // ItemInfoFollowUp; otherwise a scale set during the run would carry over.
        SetTimeScale(1.0f);
        Show(Manager(ScreenManagers::kGame), "LoadingPopup");
        LoadScene("Lobby", SCENETYPE::LOBBY);
    }
}

// Clamps instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give a
// negative number. Values up to 0x7FFFFFFF pass unchanged.
int32_t ToInt(std::uint32_t v) { return v > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(v); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// The tables

const NetManager::AnswerTable& NetManager::MainAnswers() {
// Turns one list name into a table row: E_S_ANS_EXIT gives the code PacketType::E_S_ANS_EXIT
// paired with Recv_E_S_ANS_EXIT. A name in the list without its enumerator or its handler does not
// compile, so list, codes and methods cannot drift apart. The macro also serves GameAnswers and is
// undefined after it.
#define QUOR_ANSWER_ENTRY(name) {static_cast<int>(PacketType::name), &NetManager::Recv_##name},
    // Built once, on the first call; later calls return the same table by reference.
    static const AnswerTable table = {QUOR_MAIN_ANSWERS(QUOR_ANSWER_ENTRY)};
    return table;
}

const NetManager::AnswerTable& NetManager::GameAnswers() {
    static const AnswerTable table = {QUOR_GAME_ANSWERS(QUOR_ANSWER_ENTRY)};
#undef QUOR_ANSWER_ENTRY
    return table;
}

// Shared by both connections; the table decides which codes are known, and the server name is used
// for the log alone. The return value tells the drain whether to go on: false comes from a frame
// too short for its head or from a handler that refused its answer.
bool NetManager::Translate(const NetFrame& entry, const AnswerTable& handlers, const char* server) {
    // An entry without a frame carries no answer; it is turned into Disconnect(false) here, on the
    // same path and in the same order as the answers queued before it.
    if (!entry) {
        Disconnect(false);
        return true;
    }
    // The span views the entry's bytes and does not copy them, so it is good until this call
    // returns. A handler that defers work, as the mixer does with DelayCall, must capture what it
    // needs and not the frame.
    const Span frame(*entry);
    const auto head = NetUtil::ReadCode(frame);
    // No code could be read, so -1 stands in for it in the log.
    if (!head) return Refused(-1, "frame shorter than its size and code");
    const auto it = handlers.find(head->Code);
    if (it == handlers.end()) {
        QLOG(Level2, "{} answer {} ignored", server, head->Code);
        // An unknown code returns true: it is no malformed frame, and the answers queued behind it
        // must still be handled.
        return true;
    }
    return (this->*(it->second))(frame);
}

// ---------------------------------------------------------------------------------------------
// Main server

// 1002
bool NetManager::Recv_E_S_MAIN_ANS_REG_MOBILE_KEY(Span frame) {
    auto a = ReadAnswer<MSG_E_S_MAIN_ANS_REG_MOBILE_KEY>(PacketType::E_S_MAIN_ANS_REG_MOBILE_KEY, frame);
    if (!a) return false;
    // Any other result leaves the stored key settings as they were and sends no login.
    if (a->btResult != 1) return true;
    // The key is written to the settings once the server has accepted it, and before the login
    // request goes out.
    engine::CurrentSettings().SetInt("KeyType", _keytype);
    engine::CurrentSettings().SetString("KeyID", _keyid);
    Send_Main_Login(0);
    return true;
}

// 1004
bool NetManager::Recv_E_S_MAIN_ANS_LOAD_CHARACTERLIST(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_MAIN_ANS_LOAD_CHARACTERLIST);
    auto a = ReadAnswer(PacketType::E_S_MAIN_ANS_LOAD_CHARACTERLIST, frame, ReadCharacterListAnswer);
    if (!a) return false;
    std::string why;
    // The count is checked for result 1 because the characters are used in that case alone; a
    // failure answer goes on to its popup whatever its count says. The check must stay ahead of
    // ApplyCharacterList, so that a refused frame changes nothing.
    if (a->head.btResult == 1 &&
        !CheckCountedRun(frame.size(), WireSize<MSG_E_S_MAIN_ANS_LOAD_CHARACTERLIST>,
                         a->head.btCharacterCount, WireSize<CharacterListBaseInfo>, 0, &why))
        return Refused(code, why);
    if (a->head.btResult != 1) {
        // -1 stands for "no slot chosen". The handler of 1006 tests for it before it looks up an
        // account.
        Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
        FailurePopup(NetResultText::CharacterList(a->head.btResult), BackState::CharacterSelect);
        return true;
    }
    GameInfo* info = GameInfo::Instance();
    if (!info) return true;
    info->ApplyCharacterList(a->head, a->characters);
    const std::string account = a->head.accountname.DisplayUtf8();
    for (std::size_t i = 0; i < a->characters.size(); ++i) QLOG(Level2, "add:{}", account);
    Show(Manager(ScreenManagers::kLobby), "AccountCharListPopup");
    return true;
}

// 1006
bool NetManager::Recv_E_S_MAIN_ANS_REG_CHARACTER(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_MAIN_ANS_REG_CHARACTER);
    auto a = ReadAnswer(PacketType::E_S_MAIN_ANS_REG_CHARACTER, frame, ReadRegCharacterAnswer);
    if (!a) return false;
    const int result = a->head.btResult;
    // The slot is used as an index on success alone, so a failure answer is not refused for it.
    // The log text spells out 0..19 and has to be changed together with kAccountSlotCount.
    if (result == 1 && a->head.btSlotIndex >= GameInfo::kAccountSlotCount)
        return Refused(code, fmt::format("slot index {} outside 0..19", a->head.btSlotIndex));
    QLOG(Level1, "Recv E_S_MAIN_ANS_REG_CHARACTER result:{}", result);
    if (result == 1) {
        GameInfo* info = GameInfo::Instance();
        if (!info) return true;
        const auto chosen = Params().Get<int32_t>(P::Select_AccountSlot);
        // Looks up the slot the player had chosen, not the one in the answer. A missing choice or
        // -1 gives null and so leads to the new-account branch below.
        ZyrAccountData* before = chosen && *chosen != -1 ? info->GetZyrAccountData(*chosen) : nullptr;
        // The chosen slot already holds an account, so its data is stored again and the sign-up
        // popups close at once. An empty slot or no choice takes the other branch, which still
        // needs the agreement.
        if (before && !before->AccountID.empty()) {
            info->AddZyrAccontData(a->head.btSlotIndex, a->slot);
            FManager* lobby = Manager(ScreenManagers::kLobby);
            Hide(lobby, "AccountCharListPopup");
            Hide(lobby, "AccountSignupPopup");
            Refresh(lobby, "AccountListPopup");
        } else {
            const int32_t slot = a->head.btSlotIndex;
            // The answer's slot becomes the chosen one before the agreement request is sent. The
            // popups stay open in this branch; the handler of 1012 hides them.
            Params().SetParameter(P::Select_AccountSlot, slot);
            info->AddZyrAccontData(slot, a->slot);
            const std::string name = Params().Get<std::string>(P::Input_ID).value_or(std::string());
            QLOG(Level2, "*** Input_ID : {}  accountindex : {}", name, slot);
            Send_MSG_E_C_MAIN_REQ_REG_AGREE(name, static_cast<uint8_t>(slot));
        }
    } else if (auto text = NetResultText::RegCharacter(result)) {
        Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
        FailurePopup(text, BackState::CharacterSelect);
    }
    return true;
}

// 1008
bool NetManager::Recv_E_S_MAIN_ANS_LOAD_REG_CHARACTER(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_MAIN_ANS_LOAD_REG_CHARACTER, frame, ReadRegisteredSlotsAnswer);
    if (!a) return false;
    QLOG(Level1, "Recv E_S_MAIN_ANS_LOAD_REG_CHARACTER result:{}", a->head.btResult);
    if (a->head.btResult != 1) return true;
    // The slots are applied before the scene is looked at, so that a lobby loaded just below
    // already finds them.
    if (GameInfo* info = GameInfo::Instance()) info->ApplyRegisteredSlots(a->slots);
    // Outside the lobby the handler stops after asking for the load: the screens handled below
    // belong to the lobby manager.
    if (CurrentScene() != SCENETYPE::LOBBY) {
        LoadScene("Lobby", SCENETYPE::LOBBY);
        return true;
    }
    FManager* lobby = Manager(ScreenManagers::kLobby);
    Hide(lobby, "LobbyMainPanel");
    FComponent* accountList = ActiveScreen(lobby, "AccountListPopup");
    // A list that is already up is handed to HideAll and then deselected, not shown a second time.
    // In the other case the popups are closed and the list is opened with no slot chosen.
    if (lobby && accountList) {
        lobby->HideAll(FComponent::TYPE::Popup, accountList);
        if (Hooks().accountListDeSelect) Hooks().accountListDeSelect(accountList);
    } else {
        if (lobby) lobby->HideAll(FComponent::TYPE::Popup);
        Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
        Show(lobby, "AccountListPopup");
    }
    return true;
}

// 1010
bool NetManager::Recv_E_S_MAIN_ANS_DEL_CHARACTER(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_MAIN_ANS_DEL_CHARACTER);
    auto a = ReadAnswer<MSG_E_S_MAIN_ANS_DEL_CHARACTER>(PacketType::E_S_MAIN_ANS_DEL_CHARACTER, frame);
    if (!a) return false;
    if (a->btResult == 1 && a->btSlotIndex >= GameInfo::kAccountSlotCount)
        return Refused(code, fmt::format("slot index {} outside 0..19", a->btSlotIndex));
    QLOG(Level1, "Recv E_S_MAIN_ANS_DEL_CHARACTER result:{}", a->btResult);
    if (a->btResult != 1) return true;
    // The push tag is "account" followed by the UUID: 42 gives "account42". The callback captures
    // nothing of this handler, so it may run after the handler has returned; it looks the hooks up
    // again at that moment.
    if (Hooks().deletePushTag) {
        Hooks().deletePushTag("account" + std::to_string(a->nUUID), [](bool ok, const std::string& memo) {
            if (Hooks().setRequestedAPI) Hooks().setRequestedAPI(false);
            QLOG(Level2, "DeleteTag success:{} memo:{}", ok, memo);
        });
    }
    GameInfo* info = GameInfo::Instance();
    if (info) {
        info->DelZyrAccontData(a->btSlotIndex);
        // The choice has to be read before it is reset to -1 below; read afterwards, it could no
        // longer be compared with the current account.
        const auto chosen = Params().Get<int32_t>(P::Select_AccountSlot);
        // When the chosen slot is also the account in use, that index is dropped too, so that it
        // does not point at a deleted slot.
        if (chosen && *chosen == info->ZyrAccountIndex) info->ZyrAccountIndex = -1;
    }
    Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
    Refresh(Manager(ScreenManagers::kLobby), "AccountListPopup");
    return true;
}

// 1012
bool NetManager::Recv_E_S_MAIN_ANS_REG_AGREE(Span frame) {
    auto a = ReadAnswer<MSG_E_S_MAIN_ANS_REG_AGREE>(PacketType::E_S_MAIN_ANS_REG_AGREE, frame);
    if (!a) return false;
    FManager* lobby = Manager(ScreenManagers::kLobby);
    // TermPopup comes from the success branch of 10002; the other two can still be open after a
    // new slot was stored in 1006. The list is refreshed last, once nothing of the sign-up is left
    // above it.
    Hide(lobby, "TermPopup");
    Hide(lobby, "AccountCharListPopup");
    Hide(lobby, "AccountSignupPopup");
    Refresh(lobby, "AccountListPopup");
    return true;
}

// 10002
bool NetManager::Recv_E_S_ANS_ID_PW(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_ID_PW>(PacketType::E_S_ANS_ID_PW, frame);
    if (!a) return false;
    QLOG(Level1, "Recv MSG_E_S_ANS_ID_PW result:{}", a->btResult);
    FManager* lobby = Manager(ScreenManagers::kLobby);
    if (a->btResult == 1) {
        Show(lobby, "TermPopup");
        Params().SetParameter(P::UUID, a->nUUID);
    } else {
        Params().SetParameter(P::Select_AccountSlot, int32_t{-1});
        Refresh(lobby, "AccountListPopup");
        // No action is given, so the popup's OK button keeps the one it has.
        FailurePopup(NetResultText::Login(a->btResult), std::nullopt);
    }
    return true;
}

bool NetManager::TranslateMainProtocol(const NetFrame& entry) {
    return Translate(entry, MainAnswers(), "main");
}

// ---------------------------------------------------------------------------------------------
// Game server

namespace {

// The follow-up of the item information answer, chosen by Variable_Item.
void ItemInfoFollowUp(NetManager& nm) {
    // Whoever sends the item information request sets Variable_Item first, and the value read here
    // decides what happens next: 10006 sets FirstConnect, while 10010, 10014 and 10042 set
    // DungeonToLobby. Without a value the answer has no follow-up.
    const auto why = Params().Get<eVariableSendTime>(P::Variable_Item);
    if (!why) return;
    switch (*why) {
        case eVariableSendTime::FirstConnect: {
            if (Hooks().initLobbyCharRT) Hooks().initLobbyCharRT();
            FManager* lobby = Manager(ScreenManagers::kLobby);
            Show(lobby, "LobbyMainPanel");
            Hide(lobby, "AccountListPopup");
            break;
        }
        case eVariableSendTime::DungeonToLobby:
            // The game manager is the test for still being in a stage. Without it there is nothing
            // to leave, and no lobby load is started.
            if (FManager* game = Manager(ScreenManagers::kGame)) {
                SetTimeScale(1.0f);
                Show(game, "LoadingPopup");
                LoadScene("Lobby", SCENETYPE::LOBBY);
            }
            break;
        case eVariableSendTime::DungeonCoin:
            break;
        case eVariableSendTime::LoopDungeon:
            if (Manager(ScreenManagers::kGame)) {
                if (GameInfo::CurrentGameType() == eGameType::DivazudeDevud) {
                    nm.Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER();
                } else if (auto level = Params().Get<int32_t>(P::Select_StageLevel)) {
                    // The stored level is one below the grade that the request carries: level 4
                    // asks for grade 5. The handler of 10008 takes the one off again when it
                    // stores the entered grade.
                    nm.Send_E_C_REQ_DUNGEON_ENTER(static_cast<uint8_t>(*level + 1));
                } else {
                    QLOG(Level1, "repeat run: no stage level chosen, no dungeon enter request");
                }
            }
            break;
        case eVariableSendTime::RefreshTicket: {
            FManager* lobby = Manager(ScreenManagers::kLobby);
            // Refreshes the first of the two panels that is active, the main panel before the
            // roulette. With neither up there is nothing to redraw.
            if (FComponent* main = ActiveScreen(lobby, "LobbyMainPanel"))
                main->Renewal(false);
            else if (FComponent* roulette = ActiveScreen(lobby, "RoulettePanel"))
                roulette->Renewal(false);
            break;
        }
    }
}

// 10010: the answer's remaining consumables trim the inventory.
void TrimConsumables(const MSG_E_S_ANS_DUNGEON_FINISH& a) {
    // The answer tells how many are left, not how many were used, so the number to remove is the
    // difference to what the character holds.
    CharData* c = CurrentChar();
    if (!c) return;
    const std::pair<eConsumeItem, int> remain[] = {
        {eConsumeItem::LifePotion, a.wRemainLifePotionCount},
        {eConsumeItem::ManaPotion, a.wRemainManaPotionCount},
        {eConsumeItem::PowerScroll, a.wRemainPowerScrollCount},
        {eConsumeItem::DefenseScroll, a.wRemainDefenseScrollCount},
    };
    for (const auto& [item, left] : remain) {
        const int held = c->GetMobileDatasInvenItemCount(item);
        // Holding 10 with 7 left removes 3. If the character holds no more than the answer says,
        // nothing is changed: this step takes items away and does not add any.
        if (held - left > 0) c->RemoveItemCount(GetItemNum(17, ConsumeItemIndex(item)), held - left);
    }
}

}  // namespace

// 2
bool NetManager::Recv_E_S_ANS_EXIT(Span) {
    // Nothing beyond the code is read, so once dispatched this answer cannot be refused.
    QLOG(Level1, "E_S_ANS_EXIT");
    StopGameServer();
    StartDisconnectRoutine(SERVER::Game, DisconnedAfterAction::BackToAccountListConnectMainServer);
    return true;
}

// 3
bool NetManager::Recv_E_C_NOTIFY_HEARTBEAT(Span) {
    // Needs no reply and changes nothing. Its place in the table keeps it from being logged as an
    // ignored answer.
    QLOG(Level2, "Recv E_C_NOTIFY_HEARTBEAT");
    return true;
}

// 5
bool NetManager::Recv_E_S_ANS_RECONNECT(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_RECONNECT>(PacketType::E_S_ANS_RECONNECT, frame);
    if (!a) return false;
    // Ends the wait for the lost game server (connection manager).
    ReConnectAnswer(a->btResult);
    return true;
}

// 10006
bool NetManager::Recv_E_S_ANS_CHARACTER(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_ANS_CHARACTER, frame, ReadCharacterAnswer);
    if (!a) return false;
    // Cleared before the result is looked at, so that a refused character ends the hold just as an
    // accepted one does.
    hold_ = eHoldClose::None;
    if (a->head.btResult != 1) {
        FailurePopup(NetResultText::Character(a->head.btResult), BackState::BackCharacterSelect);
        return true;
    }
    Params().SetParameter(P::UUID, a->head.nUUID);
    if (Hooks().updatePushNotification) {
        // The flag goes up before the call and down in the callback. The other way round, a
        // callback that runs at once would have its false overwritten.
        if (Hooks().setRequestedAPI) Hooks().setRequestedAPI(true);
        Hooks().updatePushNotification(std::to_string(a->head.nUUID), [](bool ok, const std::string& memo) {
            if (Hooks().setRequestedAPI) Hooks().setRequestedAPI(false);
            if (ok) QLOG(Level2, " E_S_ANS_CHARACTER push memo:{}", memo);
        });
    }
    if (GameInfo* info = GameInfo::Instance()) info->SetCharData(a->head, a->equipment);
    // Must be set before the request is sent: ItemInfoFollowUp reads it when the answer 10020
    // arrives, and FirstConnect is what opens the lobby's main panel.
    Params().SetParameter(P::Variable_Item, eVariableSendTime::FirstConnect);
    Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    return true;
}

// 10008
bool NetManager::Recv_E_S_ANS_DUNGEON_ENTER(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_DUNGEON_ENTER>(PacketType::E_S_ANS_DUNGEON_ENTER, frame);
    if (!a) return false;
    if (a->btResult != 1) {
        EnterFailure();
        return true;
    }
    CopyMonsterCorrection(*a);
    ShowLoadingForStage();
    // Levels are stored from 0 and grades count from 1, so grade 5 is kept as 4. The handler of
    // 10010 adds the one again.
    Params().SetParameter(P::Select_StageLevel, int32_t{a->btStageGrade} - 1);
    if (const auto* row = StageOfGrade(a->btStageGrade)) LoadScene(row->SceneName, SCENETYPE::GAME);
    return true;
}

// 10010
bool NetManager::Recv_E_S_ANS_DUNGEON_FINISH(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_DUNGEON_FINISH>(PacketType::E_S_ANS_DUNGEON_FINISH, frame);
    if (!a) return false;
    if (a->btResult != 1) return true;
    // Runs for each accepted finish answer, whatever its zone, and before the panel's consumables
    // are updated, so that the display shows the trimmed counts.
    TrimConsumables(*a);
    if (FComponent* hud = Screen(Manager(ScreenManagers::kGame), "GameMainPanel"))
        if (Hooks().updateConsumeItem) Hooks().updateConsumeItem(hud);
    // Level 4 gives grade 5. With no level stored, -2 + 1 gives -1, which keeps a missing choice
    // from being taken for the first stage.
    const int grade = Params().Get<int32_t>(P::Select_StageLevel).value_or(-2) + 1;
    const auto* row = StageOfGrade(grade);
    // The reward is asked for once the last area is reached and the run is won: with a
    // BattleAreaNumber of 5, zone 4 asks for nothing, while zone 5 does after a win.
    if (row && a->btZoneIndex >= row->BattleAreaNumber && IsWin())
        Send_E_C_REQ_DUNGEON_REWARD(static_cast<uint8_t>(grade));
    // Zone 255 starts the way back to the lobby. It can also pass the reward test above, and then
    // the reward request goes out first and the item request after it.
    if (a->btZoneIndex == 255) {
        Params().SetParameter(P::Variable_Item, eVariableSendTime::DungeonToLobby);
        SetTimeScale(1.0f);
        Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    }
    return true;
}

// 10012
bool NetManager::Recv_E_S_ANS_DUNGEON_REWARD(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_ANS_DUNGEON_REWARD, frame, ReadDungeonRewardAnswer);
    if (!a) return false;
    // The looping sound stops for each readable answer, before the win test, so it also ends after
    // a lost run.
    if (SoundGOManager* s = SoundGOManager::InstanceIfExists()) s->LoopAudioStop();
    if (!IsWin()) return true;
    FManager* game = Manager(ScreenManagers::kGame);
    FComponent* popup = game ? game->ShowUI("GameRewardsResultPopup", 0.0f, true) : nullptr;
    if (popup && a->head.btResult == 1) {
        // An item id of -1 marks an unused entry and is left out. The result hook comes after the
        // loop, when the popup holds all its rewards.
        for (const auto& r : a->rewards)
            if (r.nRewardItemID != -1 && Hooks().addReward) Hooks().addReward(popup, r);
        if (Hooks().updateRewardResult) Hooks().updateRewardResult(popup, a->head);
    }
    return true;
}

// 10014
bool NetManager::Recv_E_S_ANS_DUNGEON_EXIT(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_DUNGEON_EXIT>(PacketType::E_S_ANS_DUNGEON_EXIT, frame);
    if (!a) return false;
    // The way back runs through the item information: its answer finds DungeonToLobby, resets the
    // time scale and loads the lobby.
    Params().SetParameter(P::Variable_Item, eVariableSendTime::DungeonToLobby);
    Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    return true;
}

// 10016
bool NetManager::Recv_E_S_ANS_GAMBLE_START(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_GAMBLE_START>(PacketType::E_S_ANS_GAMBLE_START, frame);
    if (!a) return false;
    FManager* lobby = Manager(ScreenManagers::kLobby);
    // Result 3 is no plain failure: the player gets a question, and its OK button leads to the
    // roulette. The popup is the lobby manager's, so without one this step is skipped.
    if (a->btResult == 3) {
        if (auto* yesNo = dynamic_cast<UIYesNoPopup*>(lobby ? lobby->ShowUI("YesNoPopup", 0.0f) : nullptr)) {
            yesNo->SetText(Text(5001));
            yesNo->OKBUTTON_BACKSTATE(BackState::Roulette);
        }
    } else if (a->btResult == 1) {
        if (FComponent* panel = Screen(lobby, "RoulettePanel")) {
            // The remaining coins are stored before the panel receives its result, so that
            // anything it reads from the character is already up to date.
            if (CharData* c = CurrentChar()) {
                c->ReadyCoinStage = a->wRemainNormalCoin;
                c->ReadyCoinRaid = a->wRemainRaidCoin;
            }
            if (Hooks().recieveGambleData) Hooks().recieveGambleData(panel, a->btID, false);
        }
    }
    // Stands outside the branches on purpose of the flow: the panel is told that an answer came
    // for each result, including those that show nothing.
    if (FComponent* panel = Screen(lobby, "RoulettePanel"); panel && Hooks().gambleAnswered)
        Hooks().gambleAnswered(panel);
    return true;
}

// 10018
bool NetManager::Recv_E_S_ANS_GAMBLE_HISTORY(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_ANS_GAMBLE_HISTORY, frame, ReadGambleHistoryAnswer);
    if (!a) return false;
    FManager* lobby = Manager(ScreenManagers::kLobby);
    FComponent* panel = Screen(lobby, "RoulettePanel");
    // Without the panel the history has nowhere to go, and the popup is not opened either.
    if (!panel) return true;
    // Cleared first, since each answer brings its whole list; otherwise a second request would add
    // the entries again.
    if (Hooks().clearGambleHistory) Hooks().clearGambleHistory(panel);
    for (const auto& e : a->entries)
        if (e.wItemID != 0 && Hooks().addGambleHistory)
            Hooks().addGambleHistory(panel, e.wItemID, std::u16string(e.szGetTime.Raw()));
    Show(lobby, "RouletteHistoryPopup");
    return true;
}

// 10020
bool NetManager::Recv_E_S_ANS_MOBILE_ITEM_INFO_LOAD(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_ANS_MOBILE_ITEM_INFO_LOAD);
    std::string why;
    // The game type decides how the frame is read, so it is taken once, before the read, and the
    // same value serves all the later branches.
    const eGameType type = GameInfo::CurrentGameType();
    auto a = ReadMobileItemInfoAnswer(frame, type, &why);
    if (!a) return Refused(code, why);
    // Outside DivazudeDevud the head's count belongs to the ticket run and must fit the frame. In
    // DivazudeDevud that check is left out, and the last tower failure is taken instead when the
    // answer has one.
    if (a->head.btResult == 1 && type != eGameType::DivazudeDevud &&
        !CheckCountedRun(frame.size(), WireSize<MSG_E_S_ANS_MOBILE_ITEM_INFO_LOAD>, a->head.btArrayCount,
                         WireSize<DungeonTicketInfo>, 0, &why))
        return Refused(code, why);
    if (a->head.btResult == 1) {
        if (GameInfo* info = GameInfo::Instance()) info->SetVariableItem(a->head, a->tickets);
        if (type == eGameType::DivazudeDevud) {
            if (a->lastTowerFail) Params().SetParameter(P::LastTowerFail, int32_t{*a->lastTowerFail});
            // Clamped first and then lowered by one, which keeps the sum inside int32_t. An open
            // grade of 12 becomes level 11, and 0 becomes -1.
            const int32_t open = ToInt(a->head.dwOpenStageGrade_DivazudeDevud) - 1;
            Params().SetParameter(P::Before_Select_StageLevel, open);
            Params().SetParameter(P::Select_StageLevel, open);
            Params().SetParameter(P::Mobile_Point, ToInt(a->head.dwMobilePoint));
        }
    }
    // Runs for failed results too: the scene change or repeat run that waits on this answer does
    // not depend on new item values.
    ItemInfoFollowUp(*this);
    return true;
}

// 10021
bool NetManager::Recv_E_S_NOTIFY_MOBILE_CHARACTER_STATUS(Span frame) {
    auto a = ReadAnswer<MSG_E_S_NOTIFY_MOBILE_CHARACTER_STATUS>(
        PacketType::E_S_NOTIFY_MOBILE_CHARACTER_STATUS, frame);
    if (!a) return false;
    if (GameInfo* info = GameInfo::Instance()) info->SetCharacterStatus(*a);
    // The status is stored in any scene, but the lobby panel is redrawn outside a game scene
    // alone.
    if (CurrentScene() != SCENETYPE::GAME)
        if (FComponent* main = Screen(Manager(ScreenManagers::kLobby), "LobbyMainPanel")) main->Renewal(true);
    return true;
}

// 10022
bool NetManager::Recv_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL);
    auto a = ReadAnswer(PacketType::E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL, frame, ReadInventoryAllAnswer);
    if (!a) return false;
    std::string why;
    // Checked before ApplyInventoryAll, so that a list whose count does not fit the frame leaves
    // the inventory as it was.
    if (!CheckCountedRun(frame.size(), WireSize<MSG_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ALL>,
                         a->head.wMobileItemCount, WireSize<MobileItemPacketData>, 0, &why))
        return Refused(code, why);
    GameInfo* info = GameInfo::Instance();
    const bool inGame = CurrentScene() == SCENETYPE::GAME;
    if (info && info->ApplyInventoryAll(a->records)) {
        // The character is dressed again when ApplyInventoryAll returns true. It waits while the
        // mixer is up, because the handler of 10031 redresses by itself, on success after the
        // animation.
        if (!inGame && !ActiveScreen(Manager(ScreenManagers::kInventoryEffect), "MixerPopup")) Redress();
    }
    if (!inGame) {
        if (FComponent* inv = Screen(Manager(ScreenManagers::kInventory), "InventoryPopup")) {
            // The sort comes before the redraw, so that the list is drawn in its new order.
            if (Hooks().sortInventoryRefresh) Hooks().sortInventoryRefresh(inv);
            inv->Renewal(true);
        }
    }
    if (Hooks().clearEnchantBackup) Hooks().clearEnchantBackup();
    return true;
}

// 10023
bool NetManager::Recv_E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_NOTIFY_MOBILE_INVENTORY_INFO_ONE, frame, ReadInventoryOneAnswer);
    if (!a) return false;
    CharData* c = CurrentChar();
    if (!c) return true;
    const MobileItemPacketData& in = a->record;
    for (const auto& record : c->Inven) {
        // Records are matched by slot number, and empty pointers are passed over. A slot that the
        // character does not hold is ignored: this answer changes a record and does not add one.
        if (!record || record->InvenNum != in.wSlotIndex) continue;
        record->ItemCount = in.btCount;
        record->ItemLevel = in.btItemLevel;
        record->ItemNum = in.wItemNum;
        record->Use = in.btUse;
        // The item may have changed: its grade and equipment row follow the new item number.
        const GameInfo* info = GameInfo::InstanceIfExists();
        const GameTable* table = info ? info->GameTable() : nullptr;
        // Looked up after ItemNum is set, so that the type and index asked for are those of the
        // new item. Without a table the pointer is null and the grade becomes 0; a pointer kept
        // from the old item would describe the wrong equipment.
        record->refMobileEquipmentInfo =
            table ? FindEquipmentInfo(*table, record->ItemType(), record->ItemIndex()) : nullptr;
        record->Grade = record->refMobileEquipmentInfo ? record->refMobileEquipmentInfo->Grade : 0;
        if (FComponent* inv = Screen(Manager(ScreenManagers::kInventory), "InventoryPopup"))
            if (Hooks().onEquipment) Hooks().onEquipment(inv, record);
        // The first match ends the loop right after the hook, so Inven is not walked any further
        // once other code has had the record.
        break;
    }
    return true;
}

// 10025
bool NetManager::Recv_E_S_ANS_MOBILE_ITEM_WEAR(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_ANS_MOBILE_ITEM_WEAR);
    std::string why;
    auto a = ReadFixed<MSG_E_S_ANS_MOBILE_ITEM_WEAR>(frame, &why);
    if (!a) {
        // The player waits on this answer: the failure popup, nothing else.
        QLOG(Level1, "answer {} unreadable, shown as a failure: {}", code, why);
        FailurePopup(NetResultText::kWearUnreadable, BackState::None);
        return true;
    }
    // Success shows no popup and changes nothing here.
    if (a->btResult != 1) FailurePopup(NetResultText::Wear(a->btResult), BackState::None);
    return true;
}

// 10027
bool NetManager::Recv_E_S_ANS_MOBILE_ITEM_DESTROY(Span frame) {
    constexpr int code = static_cast<int>(PacketType::E_S_ANS_MOBILE_ITEM_DESTROY);
    std::string why;
    auto a = ReadFixed<MSG_E_S_ANS_MOBILE_ITEM_DESTROY>(frame, &why);
    if (!a) {
        QLOG(Level1, "answer {} unreadable, shown as a failure: {}", code, why);
        FailurePopup(NetResultText::kDestroyUnreadable, BackState::None);
        return true;
    }
    if (a->btResult != 1) {
        FailurePopup(NetResultText::Destroy(a->btResult), BackState::None);
        return true;
    }
    FManager* inv = Manager(ScreenManagers::kInventory);
    if (FComponent* del = Screen(inv, "DeleteConfirmPopup")) {
        if (Hooks().deleteList) {
            CharData* c = CurrentChar();
            // The records leave the local inventory now that the server has confirmed, and not
            // when the player made the choice. The list is cleared after the loop, because it says
            // what to remove.
            for (const auto& record : Hooks().deleteList(del))
                if (c && record) c->RemoveInventory(record);
        }
        if (Hooks().clearDeleteList) Hooks().clearDeleteList(del);
        del->Renewal(true);
    }
    if (FComponent* popup = Screen(inv, "InventoryPopup")) popup->Renewal(true);
    return true;
}

// 10029
bool NetManager::Recv_E_S_ANS_MOBILE_ITEM_ENCHANT(Span frame) {
    const MSG_E_S_ANS_MOBILE_ITEM_ENCHANT answer =
        ReadOrResult255<MSG_E_S_ANS_MOBILE_ITEM_ENCHANT>(PacketType::E_S_ANS_MOBILE_ITEM_ENCHANT, frame);
    const MSG_E_S_ANS_MOBILE_ITEM_ENCHANT* a = &answer;
    // Played for each result, an unreadable answer included, since it comes before the first test.
    PlayEnchantSound();
    FManager* fx = Manager(ScreenManagers::kInventoryEffect);
    if (a->btResult == 1) {
        if (FComponent* str = ActiveScreen(fx, "StrPopup")) {
            if (Hooks().setStrItemLevel) Hooks().setStrItemLevel(str, a->btResultLevel);
            // PlayAnimtion returns the time that is used as the delay, so the success result comes
            // up when the animation is over. The new level is set before it starts.
            str->Invoke("StrSuccessResult", str->PlayAnimtion(2));
        }
        TextLog::TextFileOut("[인첸트결과]\t(결과)\t성공", true);
        return true;
    }
    Hide(fx, "StrPopup");
    FComponent* failed = fx ? fx->ShowUI("StrFailedResultPopup", 0.0f) : nullptr;
    TextLog::TextFileOut("[인첸트결과]\t(결과)\t실패CODE\t" + std::to_string(a->btResult), true);
    if (a->btResult == 255 && fx) failed = fx->ShowUI("StrFailedResultPopup", 0.0f);
    // Codes without a text leave the popup's description alone.
    if (auto text = NetResultText::Enchant(a->btResult); text && failed && Hooks().setStrFailedDesc)
        Hooks().setStrFailedDesc(failed, Text(*text));
    return true;
}

// 10031
bool NetManager::Recv_E_S_ANS_MOBILE_ITEM_UPGRADE(Span frame) {
    const MSG_E_S_ANS_MOBILE_ITEM_UPGRADE answer =
        ReadOrResult255<MSG_E_S_ANS_MOBILE_ITEM_UPGRADE>(PacketType::E_S_ANS_MOBILE_ITEM_UPGRADE, frame);
    const MSG_E_S_ANS_MOBILE_ITEM_UPGRADE* a = &answer;
    PlayEnchantSound();
    FManager* fx = Manager(ScreenManagers::kInventoryEffect);
    FComponent* mixer = ActiveScreen(fx, "MixerPopup");
    if (a->btResult == 1) {
        if (mixer) {
            // This time sets the pace for the rest: the success result is given it, and the
            // redress and the close button wait for it, so the new equipment does not show before
            // the animation ends.
            const float wait = mixer->PlayAnimtion(2);
            if (Hooks().showMixSuccessResult) Hooks().showMixSuccessResult(mixer, wait);
            // The mixer may be gone before the delay is over, so the lambda holds a Ref and asks
            // it again. The redress does not need the mixer and runs either way.
            engine::Ref<FComponent> keep(mixer);
            AppMgr::DelayCall(wait, [keep] {
                Redress();
                if (FComponent* m = keep.Get())
                    if (Hooks().mixerCloseButtonEnable) Hooks().mixerCloseButtonEnable(m, true);
            });
        }
        TextLog::TextFileOut("[조합결과]\t(결과)\t성공", true);
        return true;
    }
    // Result 255 leaves the character as it is; every other failure redresses at once.
    if (a->btResult != 255) Redress();
    TextLog::TextFileOut("[조합결과]\t(결과)\t실패\t(CODE)\t" + std::to_string(a->btResult), true);
    const auto texts = NetResultText::Mix(a->btResult, GameInfo::CurrentGameType());
    // Captures texts by reference, which is fine because it is called within this handler alone.
    // It must not be handed to DelayCall.
    auto setTexts = [&texts](FComponent* failed) {
        if (failed && texts && Hooks().setMixFailedTexts)
            Hooks().setMixFailedTexts(failed, Text(texts->result),
                                      texts->desc ? Text(*texts->desc) : std::string());
    };
    // Result 255 closes the mixer and shows the failure at once. Other failures let the mixer play
    // first and bring up the failure popup after the same wait that releases the close button.
    if (a->btResult == 255) {
        Hide(fx, "MixerPopup");
        setTexts(fx ? fx->ShowUI("MixFailedResultPopup", 0.0f) : nullptr);
    } else if (mixer) {
        const float wait = mixer->PlayAnimtion(2);
        engine::Ref<FComponent> keep(mixer);
        AppMgr::DelayCall(wait, [keep] {
            if (FComponent* m = keep.Get())
                if (Hooks().mixerCloseButtonEnable) Hooks().mixerCloseButtonEnable(m, true);
        });
        // fx needs no test here: mixer was found through it, so it is not null.
        setTexts(fx->ShowUI("MixFailedResultPopup", wait));
    }
    return true;
}

// 10034
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_STAGE_SYNC(Span frame) {
    // The answer is read to check its form and nothing is applied. has_value() becomes the
    // dispatcher's result, so a malformed one still ends the drain.
    return ReadAnswer<MSG_E_S_ANS_INFINITE_TOWER_STAGE_SYNC>(PacketType::E_S_ANS_INFINITE_TOWER_STAGE_SYNC,
                                                             frame)
        .has_value();
}

// 10040
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_STAGE_REWARD(Span frame) {
    // Checked for its form alone, like 10034; the tower's rewards are shown by the handler of
    // 10038.
    return ReadAnswer<MSG_E_S_ANS_INFINITE_TOWER_STAGE_REWARD>(
               PacketType::E_S_ANS_INFINITE_TOWER_STAGE_REWARD, frame)
        .has_value();
}

// 10036
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_STAGE_ENTER(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_INFINITE_TOWER_STAGE_ENTER>(
        PacketType::E_S_ANS_INFINITE_TOWER_STAGE_ENTER, frame);
    if (!a) return false;
    if (a->btResult != 1) {
        EnterFailure();
        return true;
    }
    CopyMonsterCorrection(*a);
    ShowLoadingForStage();
    // Stored one lower, like the dungeon's grade: stage 12 becomes 11. The table index on the next
    // line is kept as it came, without that shift.
    Params().SetParameter(P::Select_StageLevel, int32_t{a->wStageIndex} - 1);
    Params().SetParameter(P::TableStageLevel, int32_t{a->wTableStageIndex});
    // The scene is not taken from the answer: it is drawn at random here, by a number added to
    // "tower0".
    LoadScene("tower0" + std::to_string(engine::DefaultRandom().Range(1, 4)), SCENETYPE::GAME);
    return true;
}

// 10038
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_STAGE_FINISH(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_ANS_INFINITE_TOWER_STAGE_FINISH, frame, ReadTowerFinishAnswer);
    if (!a) return false;
    FManager* fx = Manager(ScreenManagers::kDivazudeDevudGameEffect);
    FComponent* popup = fx ? fx->ShowUI("GameZyrQira3RewardPopup", 0.0f) : nullptr;
    if (!popup) return true;
    // Result 1 fills in the rewards and 0 shows the failed view. For other values the popup stays
    // as ShowUI brought it up.
    if (a->head.btResult == 1) {
        for (const auto& r : a->rewards)
            if (r.nRewardItemID != -1 && Hooks().addTowerReward) Hooks().addTowerReward(popup, r);
        if (Hooks().updateTowerRewardResult) Hooks().updateTowerRewardResult(popup, a->head);
    } else if (a->head.btResult == 0) {
        if (Hooks().showTowerFailedResult) Hooks().showTowerFailedResult(popup);
    }
    return true;
}

// 10042
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_STAGE_EXIT(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_INFINITE_TOWER_STAGE_EXIT>(PacketType::E_S_ANS_INFINITE_TOWER_STAGE_EXIT,
                                                               frame);
    if (!a) return false;
    // Unlike 10014, the way back needs result 1; with another value the player stays in the stage
    // and no request is sent.
    if (a->btResult == 1) {
        Params().SetParameter(P::Variable_Item, eVariableSendTime::DungeonToLobby);
        SetTimeScale(1.0f);
        Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    }
    return true;
}

// 10044
bool NetManager::Recv_E_S_ANS_INFINITE_TOWER_RANKING_INFO(Span frame) {
    auto a = ReadAnswer(PacketType::E_S_ANS_INFINITE_TOWER_RANKING_INFO, frame, ReadTowerRankingAnswer);
    if (!a) return false;
    if (a->head.btResult != 1) return true;
    FComponent* popup = Screen(Manager(ScreenManagers::kLobby), "RankingPopup");
    if (!popup) return true;
    const DispatchScreenHooks& h = Hooks();
    // Emptied before the rows are added, so that a repeated request does not list them twice.
    if (h.clearRanking) h.clearRanking(popup);
    if (h.addRanking) {
        // The flag tells the hook which list a row belongs to: true for the top rows, which come
        // first, and false for those around the player.
        for (const auto& row : a->top) h.addRanking(popup, row, true);
        for (const auto& row : a->around) h.addRanking(popup, row, false);
    }
    // The text must match the pattern exactly, with no seconds. If it does not, the popup's time
    // is left alone and the ranking is still shown.
    const auto time = engine::ParseDateTimeExact(a->time.DisplayUtf8(), "yyyy-MM-dd HH:mm");
    if (time && h.setRankTime) h.setRankTime(popup, *time);
    if (h.updateRankingResult) h.updateRankingResult(popup);
    return true;
}

// --- test answers ---
// 900002
bool NetManager::Recv_E_S_ANS_TEST_SET_MOBILE_INFO(Span frame) {
    // The test answers 900002 and 900004 are read through the record of the account registration
    // answer; btResult is the one field used from it.
    auto a = ReadAnswer<MSG_E_S_MAIN_ANS_REG_ACCOUNT>(PacketType::E_S_ANS_TEST_SET_MOBILE_INFO, frame);
    if (!a) return false;
    if (a->btResult != 1) return true;
    // The answer carries no amounts, so the three counters are set to a fixed 100 on this side,
    // and then the whole lobby is redrawn.
    if (CharData* c = CurrentChar()) c->TicketRaid = c->CoinStage = c->CoinRaid = 100;
    if (FManager* lobby = Manager(ScreenManagers::kLobby)) lobby->Renewal();
    return true;
}

// 900004
bool NetManager::Recv_E_S_ANS_TEST_ADD_MOBILE_DUNGEONTICKET(Span frame) {
    auto a =
        ReadAnswer<MSG_E_S_MAIN_ANS_REG_ACCOUNT>(PacketType::E_S_ANS_TEST_ADD_MOBILE_DUNGEONTICKET, frame);
    if (!a) return false;
    if (a->btResult != 1) return true;
    // The ticket is made up on this side, stamped with the local clock, since the answer brings a
    // result and no ticket data.
    if (CharData* c = CurrentChar())
        c->DungeonTicket.emplace_back(engine::FormatDateTime(engine::LocalNow(), "yyyy.MM.dd  hh:mmtt"), 3600,
                                      eDungeonTicketState::Use);
    return true;
}

// 900006
bool NetManager::Recv_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM(Span frame) {
    // Read for its form and otherwise unused, so the inventory is not changed by this handler.
    return ReadAnswer<MSG_E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM>(
               PacketType::E_S_ANS_TEST_ADD_MOBILE_UPGRADE_ITEM, frame)
        .has_value();
}

// 900008
bool NetManager::Recv_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY(Span frame) {
    auto a = ReadAnswer<MSG_E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY>(
        PacketType::E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY, frame);
    if (!a) return false;
    // The result goes to the log alone. The local inventory is not emptied here, even when the
    // result is 1.
    QLOG(Level2, "Recv E_S_ANS_TEST_CLEAR_MOBILE_INVENTORY btResult:{}", a->btResult);
    return true;
}

// 900010
bool NetManager::Recv_E_S_ANS_TEST_CHEAT_MSG(Span frame) {
    return ReadAnswer<MSG_E_S_ANS_TEST_CHEAT_MSG>(PacketType::E_S_ANS_TEST_CHEAT_MSG, frame).has_value();
}

bool NetManager::TranslateGameProtocol(const NetFrame& entry) {
    return Translate(entry, GameAnswers(), "game");
}

}  // namespace quor
