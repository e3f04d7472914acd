#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/f_scene_singleton.h"
#include "engine/routine.h"
#include "net/net_answer_list.h"
#include "net/net_frame.h"
#include "proto/net_util.h"

namespace quor {

class ClientSocket;
class FramePool;
class FrameQueue;
class NetIoThread;
class NetScreens;
class PacketObfuscation;

// The single owner of the two server connections (main server and the game server of the chosen
// account slot). Frames received on the I/O thread are queued under lockObject and drained once
// per frame on the main thread into the two dispatchers, game queue first. Keeps the device key,
// checks the connections every 2 s and sends a heartbeat every 60 s of real time, and handles a
// lost connection by scene: a lost game server in the lobby or a stage slows the game to a time
// scale of 0.01 and reconnects every 4.5 s of real time, at most 5 times.
class NetManager : public FSceneSingleton<NetManager> {
public:
    static constexpr const char* kClassName = "NetManager";

    enum class eConnectState : int32_t { None = 0, Connecting = 1, Success = 2, Failed = 3 };
    enum class eHoldClose : int32_t { None = 0, BackButton = 1 };
    enum class SERVER : int32_t { Main = 0, Game = 1 };
    enum class DisconnedAfterAction : int32_t {
        BackToAccountListConnectMainServer = 0,
        GotoMainLobbyConnectGameServer = 1,
    };

    static constexpr int32_t max_re_connect_num = 5;
    static constexpr float kCheckSeconds = 2.0f;       // watchdog period, real time
    static constexpr float kHeartbeatSeconds = 60.0f;  // heartbeat period, real time
    static constexpr float kReconnectSeconds = 4.5f;   // reconnect timer period, real time
    static constexpr float kWaitTimeScale = 0.01f;

    NetManager();
    ~NetManager() override;

    // --- connections (main thread) ---
    void ConnectToMainServer(const std::string& hostName, uint16_t hostPort);
    void ConnectToGameServer(const std::string& hostName, uint16_t hostPort, const std::string& accountname,
                             const std::string& charactername);
    void ReConnectToGameServer(const std::string& hostName, uint16_t hostPort, const std::string& accountname,
                               const std::string& charactername);
    // Shut the connection down; its receive then ends and queues the empty entry.
    void StopMainServer();
    void StopGameServer();
    // Close at once; nothing more is queued from that connection.
    void ForceStopMainServer();
    void ForceStopGameServer();
    bool isMainClientSocket() const;
    bool isGameClientSocket() const;

    // A lost connection (from the dispatchers' empty entry, the watchdog, the result popups).
    void Disconnect(bool force);
    void ConnectFailedPopup();
    void StartDisconnectRoutine(SERVER server, DisconnedAfterAction action);
    // The same routine for a caller that waits for its end (run on the caller's component).
    engine::Routine DisconnectRoutine(SERVER server, DisconnedAfterAction action);
    // Leaving the game server ends on a screen the player can act on: the account list when the
    // main server takes us back, the title when there is none or it refuses.
    void GoBackToTitle();
    // The fallback device key when the platform gives no identifier.
    std::string GetDeviceID();

    // --- the send entry point of every request builder ---
    // Obfuscates and sends one packed plain frame (its first 4 bytes are its Size) on the named
    // connection. False, with a log line, when that connection object does not exist, is not
    // connected, or the frame is malformed; the frame then does not go out.
    bool Send(SERVER server, std::span<const uint8_t> frame);
    // Builds the frame of a message record (and its runs) and sends it. False when the record
    // cannot be written (a text too long for its field) or the send fails.
    template <class T, class... Runs>
    bool SendRecord(SERVER server, const T& record, const Runs&... runs) {
        std::string why;
        auto frame = NetUtil::BuildFrameOr(&why, record, runs...);
        if (!frame) return SendBuildFailed(why);
        return Send(server, *frame);
    }

    // --- requests this manager sends itself ---
    bool Send_E_C_NOTIFY_HEARTBEAT();
    bool Send_Main_Login(uint8_t bFirstConnect);
    bool Send_MSG_E_C_REQ_RECONNECT(const std::string& accountname, const std::string& charname);

    // --- request builders: net_manager_send.cpp ---
    // Each sends one request and returns at once; false (nothing sent, the reason logged) when a
    // text does not fit its field, a guard refuses the request or its connection is not there.
    // Main server.
    bool Send_Main_RegistMobileKey();
    bool Send_Main_ReQuestCharList(const std::string& accountid, uint16_t worldidx);
    bool Send_Main_RegistChar(const std::string& accountname, const std::string& charname, uint16_t worldidx,
                              uint8_t slotindex, uint8_t btclass, uint8_t btTicketState);
    bool Send_Main_RemoveChar(uint8_t slotindex);
    bool Send_MSG_E_C_MAIN_REQ_REG_AGREE(const std::string& accountname, uint8_t slotindex);
    // The account login (main connection). The password is wiped from the request's buffers and
    // the parameter bag's Input_PWD keeps its key with an empty value once the request went out
    // or failed.
    bool Send_E_C_REQ_ID_PW(const std::string& id, const std::string& password);
    bool Send_E_C_REQ_GLOBAL_ID_PW(int32_t gameAccountNo, const std::string& token, const std::string& id,
                                   int32_t UUID);
    // Game server.
    bool Send_E_C_REQ_CHARACTER(const std::string& straccountname, const std::string& strcharname);
    // Sets hold_ := BackButton first.
    bool Send_E_C_REQ_EXIT();
    bool Send_E_C_REQ_DUNGEON_ENTER(uint8_t byDungeonGrade);
    // Not sent in the tower game type; btResult := 1 when result is not 0.
    bool Send_E_C_REQ_DUNGEON_FINISH(uint8_t btZoneIndex, uint16_t btUseHealPotion, uint16_t btUseManaPotion,
                                     uint16_t btUseScrollOfDamage, uint16_t btUseScrollOfDefense,
                                     uint8_t result);
    // Not sent in the tower game type.
    bool Send_E_C_REQ_DUNGEON_REWARD(uint8_t btStageGrade);
    bool Send_E_C_REQ_DUNGEON_EXIT();
    bool Send_E_C_REQ_GAMBLE_START(uint8_t btType, uint8_t btIgnoreCoffer);
    bool Send_E_C_REQ_GAMBLE_HISTORY();
    // The caller sets the parameter bag's Variable_Item first: it chooses what the answer leads to.
    bool Send_E_C_REQ_MOBILE_ITEM_INFO_LOAD();
    bool Send_E_C_REQ_MOBILE_ITEM_WEAR(int32_t slotindex);
    // Nothing for a missing or empty list; refused for more than 20 records. (The elaborated
    // `class` declares quor::MobileItemData here; data/mobile_item_data.h defines it.)
    bool Send_E_C_REQ_MOBILE_ITEM_DESTROY(const std::vector<std::shared_ptr<class MobileItemData>>* list);
    bool Send_E_C_REQ_MOBILE_ITEM_ENCHANT(uint16_t wItemSlotIndex);
    bool Send_E_C_REQ_MOBILE_ITEM_UPGRADE(uint16_t wMixerSlotIndex, uint16_t wItemSlotIndex);
    bool Send_E_C_NOTIFY_MOBILE_INVENTORY_CLOSE();
    bool Send_E_C_REQ_INFINITE_TOWER_STAGE_SYNC(uint16_t btUseHealPotion, uint16_t btUseManaPotion,
                                                uint16_t btUseScrollOfDamage, uint16_t btUseScrollOfDefense,
                                                uint16_t btKillMoster);
    bool Send_E_C_REQ_INFINITE_TOWER_STAGE_ENTER();
    bool Send_E_C_REQ_INFINITE_TOWER_STAGE_FINISH(uint16_t finishType);
    bool Send_E_C_REQ_INFINITE_TOWER_STAGE_REWARD(uint8_t slotIndex);
    bool Send_E_C_REQ_INFINITE_TOWER_STAGE_EXIT();
    bool Send_E_C_REQ_INFINITE_TOWER_RANKING_INFO();
    // Test commands.
    bool Send_E_C_REQ_TEST_SET_MOBILE_INFO();
    bool Send_E_C_REQ_TEST_ADD_MOBILE_DUNGEONTICKET(const std::string& straccountname,
                                                    const std::string& strcharname);
    bool Send_E_C_REQ_TEST_ADD_MOBILE_UPGRADE_ITEM();
    bool Send_E_C_REQ_TEST_CLEAR_MOBILE_INVENTORY();
    bool Send_MSG_E_C_REQ_TEST_CHEAT_MSG(const std::string& Msg);
    // --- end of request builders ---

    // --- answer dispatch: net_manager_dispatch.cpp ---
    // Each is called by the drain once per queued entry, one at a time on the main thread. An
    // entry of none means that connection was lost. Return false when handling failed (a
    // malformed frame): the entry is gone and the drain stops for this frame; the entries after
    // it wait for the next frame. A handler that asks for a connection gets it from a routine
    // that runs after the drain.
    bool TranslateMainProtocol(const NetFrame& frame);
    bool TranslateGameProtocol(const NetFrame& frame);
    // --- end of answer dispatch ---

    // The end of a reconnection wait, for the reconnection answer's handler: result 1 restores
    // the time scale (to 1; in a game scene only when the saved scale was at least 0.5) and
    // hides the waiting popup; any other result shows the final failure notice.
    void ReConnectAnswer(uint8_t btResult);

    // Replaces both dispatchers (tests of the drain): called as the dispatchers would be.
    using DispatchFn = std::function<bool(SERVER server, const NetFrame& frame)>;
    void SetDispatch(DispatchFn fn) { dispatch_ = std::move(fn); }

    // --- state ---
    eConnectState MAIN_SERVER_STATE() const { return mainServerState_; }
    void MAIN_SERVER_STATE(eConnectState s) { mainServerState_ = s; }
    eConnectState GAME_SERVER_STATE() const { return gameServerState_; }
    void GAME_SERVER_STATE(eConnectState s) { gameServerState_ = s; }
    eHoldClose hold() const { return hold_; }
    void set_hold(eHoldClose h) { hold_ = h; }
    float beforeTimeRate() const { return beforeTimeRate_; }
    int32_t reConnectNum() const { return re_connect_num; }
    int32_t reconnectTimerId() const { return timerId; }
    bool reserveDisconnect() const { return reserveDisconnect_; }
    int32_t keyType() const { return _keytype; }
    // The device key; never written to the log.
    const std::string& keyId() const { return _keyid; }
    const std::string& accountName() const { return _accountname; }
    const std::string& characterName() const { return _charactername; }

    // Entries waiting in each queue (under the lock).
    std::size_t MainQueueSize() const;
    std::size_t GameQueueSize() const;
    // The bytes each queue holds (its bound: FrameQueue::kMaxHeldBytes).
    std::size_t QueueHeldBytes(SERVER server) const;

    // The screens the loss handling shows and checks (lobby and game popups). The default (also
    // after SetScreens(nullptr)) is a SceneNetScreens on the scene screen managers.
    static void SetScreens(std::shared_ptr<NetScreens> screens);
    static NetScreens* Screens();

    // Bound on each synchronous connect (host lookup included).
    static void SetConnectTimeoutSeconds(float seconds);
    static float ConnectTimeoutSeconds();

    // --- engine callbacks ---
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void OnAppQuit() override;

    // The lock over both queues. The drain holds it while it takes a queue's entries, not while
    // their handlers run.
    std::recursive_mutex& LockObject() { return *lockObject; }

private:
    // One handler per answer (net_manager_dispatch.cpp), and the tables from code to handler.
#define QUOR_ANSWER_HANDLER(name) bool Recv_##name(std::span<const std::uint8_t> frame);
    QUOR_MAIN_ANSWERS(QUOR_ANSWER_HANDLER)
    QUOR_GAME_ANSWERS(QUOR_ANSWER_HANDLER)
#undef QUOR_ANSWER_HANDLER
    using AnswerHandler = bool (NetManager::*)(std::span<const std::uint8_t> frame);
    using AnswerTable = std::unordered_map<int, AnswerHandler>;
    static const AnswerTable& MainAnswers();
    static const AnswerTable& GameAnswers();
    // A lost connection (no entry) disconnects; else the entry's handler in the table runs, and a
    // code without one is logged ("<server> answer <code> ignored") and skipped.
    bool Translate(const NetFrame& entry, const AnswerTable& handlers, const char* server);

    // (socket thread) one received entry, or none for a lost connection.
    void RecvMainServerEvent(const ClientSocket* from, NetFrame frame);
    void RecvGameServerEvent(const ClientSocket* from, NetFrame frame);
    void ConnectMainServerEvent(bool bconnect);
    void ConnectGameServerEvent(bool bconnect);
    void ReConnectGameServerEvent(bool bconnect);
    void CheckConnect();
    bool IsFailedPopup();
    bool IsActiveUIEffectInventoryPopup();
    void ReConnect();
    void StartWait();
    void StopReconnectTimer();
    void Drain();
    // Before a request goes out in a frame whose drain is still to come: that drain takes only
    // what had arrived before, so the answer is handled from the next frame on.
    void SealBeforeSend();
    bool SendBuildFailed(const std::string& why);
    std::shared_ptr<ClientSocket> NewSocket(SERVER server);
    // Replaces the game connection with a new one to host:port; onConnect gets the result.
    void OpenGameSocket(const std::string& hostName, uint16_t hostPort, const std::string& accountname,
                        const std::string& charactername, std::function<void(bool)> onConnect);

    engine::Routine CheckRoutine();
    engine::Routine HeartbeatRoutine();
    engine::Routine DelaySendPacketRoutine(float second, int32_t packet);
    engine::Routine ConnectLaterRoutine(std::function<void()> connect);
    // True when called from a handler of the drain: connect then runs from a routine afterwards.
    bool DeferConnect(std::function<void()> connect);

    std::unique_ptr<NetIoThread> io_;
    std::unique_ptr<PacketObfuscation> obfuscation_;
    std::shared_ptr<ClientSocket> _mainclientsocket;
    std::shared_ptr<ClientSocket> _gameclientsocket;
    std::shared_ptr<std::recursive_mutex> lockObject;
    std::shared_ptr<FramePool> framePool_;  // handled runs' buffers, reused by the sockets
    std::unique_ptr<FrameQueue> _msgmainqueue;
    std::unique_ptr<FrameQueue> _msggamequeue;
    bool draining_ = false;  // a handler of the drain is running
    // The frames (clock frame counts) of the last drain and of the last seal of both queues.
    std::uint64_t drainFrame_ = 0;
    std::uint64_t sealFrame_ = 0;
    DispatchFn dispatch_;

    int32_t timerId = 0;
    int32_t re_connect_num = 0;
    float beforeTimeRate_ = 1.0f;
    eHoldClose hold_ = eHoldClose::None;
    bool reserveDisconnect_ = false;
    bool returningToMain_ = false;  // the hand-over back to the main server is connecting
    bool routinesStarted_ = false;
    int32_t _keytype = 0;
    std::string _keyid;
    std::string _accountname;
    std::string _charactername;
    eConnectState mainServerState_ = eConnectState::None;
    eConnectState gameServerState_ = eConnectState::None;
};

}  // namespace quor
