// The request builders of NetManager: one per client message. Each fills a zero-filled record,
// packs it and sends it on its connection. A builder that cannot build (a text too long for its
// field) or whose connection is not there sends nothing, logs the reason and returns false.
// Texts given to the builders (passwords, tokens, the device key) are never written to the log.

#include <openssl/crypto.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/qlog.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "data/mobile_item_data.h"
#include "net/net_manager.h"
#include "proto/msg_catalogue.h"
#include "proto/net_util.h"

namespace quor {
namespace {

// Texts are checked when the record is written: a field whose Set failed makes the writer
// refuse the whole record, so the result of Set is not needed here.
template <std::size_t N>
void Put(WText<N>& field, std::string_view text) {
    // The cast marks the dropped result as deliberate. A text that does not fit therefore shows up
    // later, when Pack returns no frame, and not at this call.
    static_cast<void>(field.Set(text));
}

// Turns a record into the bytes of a frame, or returns nullopt after logging the builder's name
// and the reason. It is separate from Build so that the builders carrying a password or token can
// keep hold of the frame and wipe it after sending.
template <class T>
std::optional<std::vector<std::uint8_t>> Pack(const char* builder, const T& record) {
    std::string why;
    auto frame = NetUtil::BuildFrameOr(&why, record);
    if (!frame) QLOG(Level1, "{}: not sent, {}", builder, why);
    return frame;
}

// The usual last step of a builder: pack, then send on the chosen connection. False means either
// that packing failed or that Send refused, and the caller cannot tell which from the result. The
// frame is a local that dies on return, so a builder with a secret in its record calls Pack and
// Send itself.
template <class T>
bool Build(NetManager& nm, const char* builder, NetManager::SERVER server, const T& record) {
    auto frame = Pack(builder, record);
    if (!frame) return false;
    return nm.Send(server, *frame);
}

// Zeroes a record's bytes that held a secret, and the frame made from it.
template <class T>
void Wipe(T& record, std::vector<std::uint8_t>* frame) {
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on an object that is not
    // read again. The whole object is overwritten, padding included, so the record must not be
    // used after this.
    OPENSSL_cleanse(static_cast<void*>(&record), sizeof(T));
    // A null pointer means that packing gave no frame. The record is still wiped in that case,
    // since it was filled before packing was tried.
    if (frame && !frame->empty()) OPENSSL_cleanse(frame->data(), frame->size());
}

// Reads the current game type at the moment of the call, so the answer follows a change of mode.
// The dungeon finish and reward builders use it to refuse their request in this mode.
bool TowerGameType() { return GameInfo::CurrentGameType() == eGameType::DivazudeDevud; }

using S = NetManager::SERVER;

}  // namespace

// --- main server ---

bool NetManager::Send_Main_RegistMobileKey() {
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_REG_MOBILE_KEY>();
    Put(msg.key, _keyid);
    return Build(*this, "Send_Main_RegistMobileKey", S::Main, msg);
}

// Asks by account id and world index; _keyid is not part of this request.
bool NetManager::Send_Main_ReQuestCharList(const std::string& accountid, uint16_t worldidx) {
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_LOAD_CHARACTERLIST>();
    Put(msg.accountid, accountid);
    msg.worldidx = worldidx;
    return Build(*this, "Send_Main_ReQuestCharList", S::Main, msg);
}

// Three texts go into this record, and one that is too long stops the whole request. The last
// three parameters are all uint8_t, so swapping slot, class or ticket state in a call compiles
// without complaint.
bool NetManager::Send_Main_RegistChar(const std::string& accountname, const std::string& charname,
                                      uint16_t worldidx, uint8_t slotindex, uint8_t btclass,
                                      uint8_t btTicketState) {
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_REG_CHARACTER>();
    Put(msg.key, _keyid);
    msg.slotindex = slotindex;
    Put(msg.accountname, accountname);
    msg.worldidx = worldidx;
    Put(msg.charname, charname);
    msg.btClass = btclass;
    msg.btTicketState = btTicketState;
    return Build(*this, "Send_Main_RegistChar", S::Main, msg);
}

// The character is named by slot index under _keyid; no character name is sent along to check it
// against.
bool NetManager::Send_Main_RemoveChar(uint8_t slotindex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_DEL_CHARACTER>();
    Put(msg.key, _keyid);
    msg.slotindex = slotindex;
    return Build(*this, "Send_Main_RemoveChar", S::Main, msg);
}

bool NetManager::Send_MSG_E_C_MAIN_REQ_REG_AGREE(const std::string& accountname, uint8_t slotindex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_REG_AGREE>();
    Put(msg.szAccountName, accountname);
    msg.btSlotIndex = slotindex;
    return Build(*this, "Send_MSG_E_C_MAIN_REQ_REG_AGREE", S::Main, msg);
}

// Packs and sends by hand instead of through Build, because the frame holds the password too and
// has to be wiped once Send has returned.
bool NetManager::Send_E_C_REQ_ID_PW(const std::string& id, const std::string& password) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_ID_PW>();
    Put(msg.szId, id);
    Put(msg.szPassword, password);
    auto frame = Pack("Send_E_C_REQ_ID_PW", msg);
    // The && keeps Send from being reached without a frame. The result is stored so that the
    // wiping below runs on success and on failure alike.
    const bool sent = frame && Send(S::Main, *frame);
    // The typed password is not kept once its request has gone (or failed to go): the key stays
    // (the server list asks for it), its value is emptied.
    Wipe(msg, frame ? &*frame : nullptr);
    // This also happens after a failed send, so a retry cannot take the password from this
    // parameter and needs it supplied again.
    UIParameter::Instance().SetParameter(UIParameter::EParamType::Input_PWD, std::string());
    return sent;
}

// Same wiping scheme as Send_E_C_REQ_ID_PW, here for the token. The stored Input_PWD parameter is
// left as it is.
bool NetManager::Send_E_C_REQ_GLOBAL_ID_PW(int32_t gameAccountNo, const std::string& token,
                                           const std::string& id, int32_t UUID) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_GLOBAL_ID_PW>();
    msg.nGameAccountNo = gameAccountNo;
    Put(msg.szToken, token);
    Put(msg.szId, id);
    msg.UUID = UUID;
    auto frame = Pack("Send_E_C_REQ_GLOBAL_ID_PW", msg);
    // Logs the frame's size, never its bytes, as they contain the token. The line is written
    // before Send, so it shows that packing worked, not that the frame went out.
    if (frame) QLOG(Level2, "Send_E_C_REQ_GLOBAL_ID_PW : {}", frame->size());
    const bool sent = frame && Send(S::Main, *frame);
    // Must stay after Send, which reads the frame. Send may not hold on to this buffer past its
    // return, as the bytes are zeroed here and freed at the end of the function.
    Wipe(msg, frame ? &*frame : nullptr);
    return sent;
}

// --- game server ---

bool NetManager::Send_E_C_REQ_CHARACTER(const std::string& straccountname, const std::string& strcharname) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_CHARACTER>();
    Put(msg.Key, _keyid);
    Put(msg.accountname, straccountname);
    Put(msg.charName, strcharname);
    return Build(*this, "Send_E_C_REQ_CHARACTER", S::Game, msg);
}

// hold_ is set before the request is built, so it already reads BackButton when the frame goes
// out, and it keeps that value if the send returns false.
bool NetManager::Send_E_C_REQ_EXIT() {
    hold_ = eHoldClose::BackButton;
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_EXIT>();
    msg.btResult = 1;
    return Build(*this, "Send_E_C_REQ_EXIT", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_DUNGEON_ENTER(uint8_t byDungeonGrade) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_DUNGEON_ENTER>();
    msg.btDungeonGrade = byDungeonGrade;
    return Build(*this, "Send_E_C_REQ_DUNGEON_ENTER", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_DUNGEON_FINISH(uint8_t btZoneIndex, uint16_t btUseHealPotion,
                                             uint16_t btUseManaPotion, uint16_t btUseScrollOfDamage,
                                             uint16_t btUseScrollOfDefense, uint8_t result) {
    // In this mode the call returns false without a log line. The tower has finish and reward
    // requests of its own further down.
    if (TowerGameType()) return false;
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_DUNGEON_FINISH>();
    // Any non-zero result is sent as 1: 0 stays 0, while 1 and 7 both become 1.
    msg.btResult = result != 0 ? 1 : 0;
    msg.btZoneIndex = btZoneIndex;
    msg.btUseHealPotion = btUseHealPotion;
    msg.btUseManaPotion = btUseManaPotion;
    msg.btUseScrollOfDamage = btUseScrollOfDamage;
    msg.btUseScrollOfDefense = btUseScrollOfDefense;
    return Build(*this, "Send_E_C_REQ_DUNGEON_FINISH", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_DUNGEON_REWARD(uint8_t btStageGrade) {
    if (TowerGameType()) return false;
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_DUNGEON_REWARD>();
    msg.btStageGrade = btStageGrade;
    return Build(*this, "Send_E_C_REQ_DUNGEON_REWARD", S::Game, msg);
}

// Nothing is filled in, so the record goes out zero-filled as NewMessage made it. The temporary
// lives until Build has returned.
bool NetManager::Send_E_C_REQ_DUNGEON_EXIT() {
    return Build(*this, "Send_E_C_REQ_DUNGEON_EXIT", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_DUNGEON_EXIT>());
}

bool NetManager::Send_E_C_REQ_GAMBLE_START(uint8_t btType, uint8_t btIgnoreCoffer) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_GAMBLE_START>();
    msg.btType = btType;
    msg.btIgnoreCoffer = btIgnoreCoffer;
    return Build(*this, "Send_E_C_REQ_GAMBLE_START", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_GAMBLE_HISTORY() {
    return Build(*this, "Send_E_C_REQ_GAMBLE_HISTORY", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_GAMBLE_HISTORY>());
}

bool NetManager::Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD() {
    return Build(*this, "Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_MOBILE_ITEM_INFO_LOAD>());
}

bool NetManager::Send_E_C_REQ_MOBILE_ITEM_WEAR(int32_t slotindex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_MOBILE_ITEM_WEAR>();
    // Keeps the low 16 bits: 5 is sent as 5, and -1 as 0xFFFF.
    msg.wItemSlotIndex = static_cast<uint16_t>(slotindex & 0xFFFF);
    return Build(*this, "Send_E_C_REQ_MOBILE_ITEM_WEAR", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_MOBILE_ITEM_DESTROY(const std::vector<std::shared_ptr<MobileItemData>>* list) {
    // A missing or empty selection returns false without logging; there is nothing to ask for.
    if (!list || list->empty()) return false;
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_MOBILE_ITEM_DESTROY>();
    if (list->size() > msg.wItemSlotIndex.size()) {
        // A truncated list would destroy some of the chosen items and keep the rest silently.
        QLOG(Level1, "Send_E_C_REQ_MOBILE_ITEM_DESTROY: not sent, {} items chosen, at most {}", list->size(),
             msg.wItemSlotIndex.size());
        return false;
    }
    msg.btSelectCnt = static_cast<uint8_t>(list->size());
    // The record starts zero-filled, and a zero left in an unused entry would look like slot index
    // 0. With slots 4, 0 and 9 chosen, the count is 3 and the array reads 4, 0, 9, then 0xFFFF to
    // its end.
    msg.wItemSlotIndex.fill(0xFFFF);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& record = (*list)[i];
        // One null entry drops the whole request. The entries copied so far are in the local
        // record, so nothing has been sent.
        if (!record) {
            QLOG(Level1, "Send_E_C_REQ_MOBILE_ITEM_DESTROY: not sent, entry {} holds no record", i);
            return false;
        }
        msg.wItemSlotIndex[i] = static_cast<uint16_t>(record->InvenNum & 0xFFFF);
    }
    return Build(*this, "Send_E_C_REQ_MOBILE_ITEM_DESTROY", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_MOBILE_ITEM_ENCHANT(uint16_t wItemSlotIndex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_MOBILE_ITEM_ENCHANT>();
    msg.wItemSlotIndex = wItemSlotIndex;
    return Build(*this, "Send_E_C_REQ_MOBILE_ITEM_ENCHANT", S::Game, msg);
}

// The mixer's slot comes first, then the item's. Both are uint16_t, so the compiler does not
// notice a swapped pair.
bool NetManager::Send_E_C_REQ_MOBILE_ITEM_UPGRADE(uint16_t wMixerSlotIndex, uint16_t wItemSlotIndex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_MOBILE_ITEM_UPGRADE>();
    msg.wMixerSlotIndex = wMixerSlotIndex;
    msg.wItemSlotIndex = wItemSlotIndex;
    return Build(*this, "Send_E_C_REQ_MOBILE_ITEM_UPGRADE", S::Game, msg);
}

bool NetManager::Send_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE() {
    return Build(*this, "Send_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE", S::Game,
                 NetUtil::NewMessage<MSG_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE>());
}

// All five counts share one type, and the record's names differ from the parameters', so check the
// order when calling. Arguments 3, 1, 0, 2, 40 give 3 life potions, 1 mana potion, 0 power
// scrolls, 2 defense scrolls and 40 kills.
bool NetManager::Send_E_C_REQ_INFINITE_TOWER_STAGE_SYNC(uint16_t btUseHealPotion, uint16_t btUseManaPotion,
                                                        uint16_t btUseScrollOfDamage,
                                                        uint16_t btUseScrollOfDefense,
                                                        uint16_t btKillMoster) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_STAGE_SYNC>();
    msg.wKillMonCount = btKillMoster;
    msg.wUseLifePotionCount = btUseHealPotion;
    msg.wUseManaPotionCount = btUseManaPotion;
    msg.wUsePowerScrollCount = btUseScrollOfDamage;
    msg.wUseDefenseScrollCount = btUseScrollOfDefense;
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_STAGE_SYNC", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER() {
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_STAGE_ENTER>());
}

bool NetManager::Send_E_C_REQ_INFINITE_TOWER_STAGE_FINISH(uint16_t finishType) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_STAGE_FINISH>();
    // Passed on as given, not reduced to 0 or 1 as in Send_E_C_REQ_DUNGEON_FINISH.
    msg.btResult = finishType;
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_STAGE_FINISH", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_INFINITE_TOWER_STAGE_REWARD(uint8_t slotIndex) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_STAGE_REWARD>();
    msg.btRewardSelect = slotIndex;
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_STAGE_REWARD", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT() {
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_STAGE_EXIT>());
}

bool NetManager::Send_E_C_REQ_INFINITE_TOWER_RANKING_INFO() {
    return Build(*this, "Send_E_C_REQ_INFINITE_TOWER_RANKING_INFO", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_INFINITE_TOWER_RANKING_INFO>());
}

// --- test commands ---

bool NetManager::Send_E_C_REQ_TEST_SET_MOBILE_INFO() {
    return Build(*this, "Send_E_C_REQ_TEST_SET_MOBILE_INFO", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_TEST_SET_MOBILE_INFO>());
}

// Names the target by account and character name, without the _keyid that Send_E_C_REQ_CHARACTER
// adds.
bool NetManager::Send_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET(const std::string& straccountname,
                                                            const std::string& strcharname) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET>();
    Put(msg.accountname, straccountname);
    Put(msg.charName, strcharname);
    return Build(*this, "Send_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET", S::Game, msg);
}

bool NetManager::Send_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM() {
    return Build(*this, "Send_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM>());
}

bool NetManager::Send_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY() {
    return Build(*this, "Send_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY", S::Game,
                 NetUtil::NewMessage<MSG_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY>());
}

bool NetManager::Send_MSG_E_C_REQ_TEST_CHEAT_MSG(const std::string& Msg) {
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_TEST_CHEAT_MSG>();
    // Msg is the caller's text and msg the record, differing by case alone. A text too long for
    // the field is refused, not cut short.
    Put(msg.Msg, Msg);
    return Build(*this, "Send_MSG_E_C_REQ_TEST_CHEAT_MSG", S::Game, msg);
}

}  // namespace quor
