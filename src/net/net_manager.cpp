/*
 * Opens, watches, drains and closes the connections to the main server and the game server. The
 * sockets push what they receive into two queues, and OnFrame hands the entries to the dispatchers
 * on the main thread; requests go out through Send. A connect reports to one of the
 * Connect...Event methods, which records the state and sends the first request. A loss ends in
 * Disconnect, which shows a notice, puts itself off while a scene loads, or starts a timer whose
 * ticks run ReConnect until an answer or the last try ends the wait.
 */
#include "net/net_manager.h"

#include <openssl/rand.h>

#include <exception>

#include "core/app_mgr.h"
#include "core/global_timer.h"
#include "core/qlog.h"
#include "core/ui/ui_parameter.h"
#include "data/game_info.h"
#include "engine/clock.h"
#include "engine/format.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/world.h"
#include "net/client_socket.h"
#include "net/frame_pool.h"
#include "net/frame_queue.h"
#include "net/net_io_thread.h"
#include "net/net_screens.h"
#include "net/scene_net_screens.h"
#include "proto/msg_catalogue.h"
#include "proto/packet_obfuscation.h"

namespace quor {

namespace {

// A function-local static is built on first use, so SetScreens can be called before anything else
// here has run.
std::shared_ptr<NetScreens>& ScreensSlot() {
    static std::shared_ptr<NetScreens> s;
    return s;
}
// Shared by all connects; ConnectTimeout turns it into milliseconds, so 3.0 gives 3000.
float g_connectTimeoutSeconds = 3.0f;

// The device key is stored under these two names. If either changes, an installed copy no longer
// finds its key, and ConnectMainServerEvent makes and stores another one.
constexpr const char* kKeyType = "KeyType";
constexpr const char* kKeyID = "KeyID";
constexpr int32_t kTextQuit = 5131;
constexpr int32_t kTextWaiting = 5133;
constexpr int32_t kTextGameServerUnreachable = 5044;

using M = NetScreens::Manager;

const char* Str(bool b) { return b ? "True" : "False"; }

// Null while there is no world. TimeScale then reports 1 and SetTimeScale does nothing, so the
// loss handling can run without a world.
engine::Clock* WorldClock() {
    engine::World* w = GameWorld::Get();
    return w ? &w->clock() : nullptr;
}
float TimeScale() {
    auto* c = WorldClock();
    return c ? c->TimeScale() : 1.0f;
}
void SetTimeScale(float s) {
    if (auto* c = WorldClock()) c->SetTimeScale(s);
}
Config* Cfg() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->ConfigData() : nullptr;
}
SCENETYPE Scene() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app ? app->SceneType() : SCENETYPE::NONE;
}
// True while the current scene type differs from the one being loaded, and false without an app
// manager. Disconnect must not put up popups in that state and sets reserveDisconnect_ instead.
bool SceneLoading() {
    AppMgr* app = AppMgr::InstanceIfExists();
    return app && app->SceneType() != app->LoadingSceneType();
}

}  // namespace

// Members are built in the order the class declares them, not in the order of this list.
// lockObject and framePool_ must stay declared before the two queues, which receive them here.
NetManager::NetManager()
    : io_(std::make_unique<NetIoThread>()),
      obfuscation_(std::make_unique<PacketObfuscation>(NetKeys::DefaultObfuscationKey())),
      lockObject(std::make_shared<std::recursive_mutex>()),
      framePool_(std::make_shared<FramePool>()),
      _msgmainqueue(std::make_unique<FrameQueue>(lockObject, framePool_)),
      _msggamequeue(std::make_unique<FrameQueue>(lockObject, framePool_)) {}

NetManager::~NetManager() {
    // Sockets go first: closing them stops every delivery into the queues.
    if (_mainclientsocket) _mainclientsocket->ForceClose();
    // Both sockets are closed and released before the I/O thread stops, because they were built on
    // *io_. Their callbacks capture this, so the thread has to end while the queues still exist.
    if (_gameclientsocket) _gameclientsocket->ForceClose();
    _mainclientsocket.reset();
    _gameclientsocket.reset();
    io_->Stop();
}

void NetManager::SetScreens(std::shared_ptr<NetScreens> screens) { ScreensSlot() = std::move(screens); }
// The default is made on demand, which is why SetScreens(nullptr) brings it back and the result is
// not null. The slot keeps ownership: the pointer is good only until the next SetScreens.
NetScreens* NetManager::Screens() {
    auto& s = ScreensSlot();
    if (!s) s = std::make_shared<SceneNetScreens>();
    return s.get();
}
// Zero or a negative value restores the 3 seconds rather than making connects fail at once.
void NetManager::SetConnectTimeoutSeconds(float seconds) {
    g_connectTimeoutSeconds = seconds > 0 ? seconds : 3.0f;
}
float NetManager::ConnectTimeoutSeconds() { return g_connectTimeoutSeconds; }

// ---------------------------------------------------------------- engine callbacks

void NetManager::OnCreate() {
    reserveDisconnect_ = false;
    KeepAlive();
}

void NetManager::OnBegin() {
    // Called again by some result popups; one pair of routines is enough.
    if (routinesStarted_) return;
    routinesStarted_ = true;
    StartRoutine(CheckRoutine());
    StartRoutine(HeartbeatRoutine());
}

void NetManager::OnFrame() {
    // A loss reported during a scene change is handled in the first frame after loading has ended.
    // That frame skips the drain, so its entries wait for the next one.
    if (!SceneLoading() && reserveDisconnect_) {
        QLOG(Level1, "reserveDisconnect:{} main:{} game:{}", Str(reserveDisconnect_),
             Str(isMainClientSocket()), Str(isGameClientSocket()));
        Disconnect(false);
        reserveDisconnect_ = false;
        return;
    }
    Drain();
}

// The sockets close before the base class does its own work. The objects themselves stay until the
// destructor, so later calls still find a socket pointer, only a closed one.
void NetManager::OnDestroyed() {
    if (_mainclientsocket) _mainclientsocket->ForceClose();
    if (_gameclientsocket) _gameclientsocket->ForceClose();
    FSceneSingleton<NetManager>::OnDestroyed();
}

void NetManager::OnAppQuit() {
    if (_mainclientsocket) _mainclientsocket->ForceClose();
    if (_gameclientsocket) _gameclientsocket->ForceClose();
    FSceneSingleton<NetManager>::OnAppQuit();
}

// Checks first and waits afterwards. The wait counts real time because a reconnection wait runs
// the game at a scale of 0.01, where two scaled seconds would last 200.
engine::Routine NetManager::CheckRoutine() {
    for (;;) {
        CheckConnect();
        co_await engine::WaitRealSeconds(kCheckSeconds);
    }
}

// The first heartbeat goes out as soon as the routine starts. With no live connection the send
// returns false, and the loop simply tries again after the next period.
engine::Routine NetManager::HeartbeatRoutine() {
    for (;;) {
        Send_E_C_NOTIFY_HEARTBEAT();
        co_await engine::WaitRealSeconds(kHeartbeatSeconds);
    }
}

// ---------------------------------------------------------------- queues

// The frames come as runs (PushRun, whose refusal loses the connection); only the empty entry of a
// lost connection comes this way, and the queue always takes it.
void NetManager::RecvMainServerEvent(const ClientSocket*, NetFrame frame) {
    _msgmainqueue->Push(std::move(frame));
}

void NetManager::RecvGameServerEvent(const ClientSocket*, NetFrame frame) {
    _msggamequeue->Push(std::move(frame));
}

std::size_t NetManager::MainQueueSize() const { return _msgmainqueue->Size(); }

std::size_t NetManager::GameQueueSize() const { return _msggamequeue->Size(); }

std::size_t NetManager::QueueHeldBytes(SERVER server) const {
    return (server == SERVER::Game ? _msggamequeue : _msgmainqueue)->HeldBytes();
}

void NetManager::Drain() {
    // Each queue's entries are taken at once; entries that arrive during the drain wait for the
    // next frame. A handler that fails (returns false or throws) loses its entry and ends this
    // frame's drain, the main queue's included; the entries after it wait at the queue's front.
    auto handler = [this](SERVER server) {
        // The replacement set by SetDispatch is looked up for each entry and, when present, takes
        // both queues.
        return [this, server](const NetFrame& entry) {
            if (dispatch_) return dispatch_(server, entry);
            return server == SERVER::Game ? TranslateGameProtocol(entry) : TranslateMainProtocol(entry);
        };
    };
    // A seal from an earlier frame (its drain never came) holds nothing back any more.
    const std::uint64_t frame = world().clock().FrameCount();
    // A seal set earlier in this same frame must survive until the drain below. Example: a request
    // in frame 10 seals the queues, the drain of frame 10 keeps the seal, and the drain of frame
    // 11 sees 10 != 11 and lifts it.
    if (sealFrame_ != frame) {
        _msggamequeue->Unseal();
        _msgmainqueue->Unseal();
    }
    // Set before the handlers run, so that a request sent by a handler finds its frame already
    // drained and SealBeforeSend leaves the queues alone.
    drainFrame_ = frame;
    draining_ = true;
    const bool ok =
        _msggamequeue->Drain(handler(SERVER::Game)) && _msgmainqueue->Drain(handler(SERVER::Main));
    (void)ok;
    draining_ = false;
}

// ---------------------------------------------------------------- connections

std::shared_ptr<ClientSocket> NetManager::NewSocket(SERVER) {
    // The sockets share the queues' lock and the frame pool, so buffers of handled runs come back
    // to them for reuse.
    return std::make_shared<ClientSocket>(*io_, *obfuscation_, lockObject, framePool_);
}

static std::chrono::milliseconds ConnectTimeout() {
    return std::chrono::milliseconds(static_cast<int64_t>(NetManager::ConnectTimeoutSeconds() * 1000.0f));
}

// The function is taken by value because the coroutine is suspended before using it; a reference
// to the caller's object could be dangling by the next frame.
engine::Routine NetManager::ConnectLaterRoutine(std::function<void()> connect) {
    co_await engine::NextFrame();
    connect();
}

bool NetManager::DeferConnect(std::function<void()> connect) {
    // A handler of the drain asked for a connection: the synchronous connect must not run inside
    // the drain; it runs from a routine once the handler has returned.
    if (!draining_) return false;
    QLOG(Level1, "connect deferred until the drain has ended");
    StartRoutine(ConnectLaterRoutine(std::move(connect)));
    return true;
}

void NetManager::ConnectToMainServer(const std::string& hostName, uint16_t hostPort) {
    // The lambda copies host and port, since the caller's strings may be gone when the routine
    // runs. The second call finds draining_ false and goes on to connect.
    if (DeferConnect([this, hostName, hostPort] { ConnectToMainServer(hostName, hostPort); })) return;
    QLOG(Level1, "MainServer ConnectToServer:{} port:{}", hostName, hostPort);
    auto sock = NewSocket(SERVER::Main);
    {
        // The member is set before connecting because the success callback calls Send_Main_Login,
        // which gives up when _mainclientsocket is null.
        std::lock_guard lock(*lockObject);
        _mainclientsocket = sock;
    }
    // A bare pointer, because a shared_ptr held in the socket's own callback could keep the socket
    // alive. The receiving method ignores it, so it is not dereferenced.
    const ClientSocket* from = sock.get();
    // Installed before the connect so that the first frames already have somewhere to go. The
    // result of PushRun is passed back to the socket.
    sock->SetRunReceiver([this](FrameRun& run) { return _msgmainqueue->PushRun(run); });
    sock->ConnectToServer(
        hostName, hostPort, [this](bool b) { ConnectMainServerEvent(b); },
        [this, from](NetFrame f) { RecvMainServerEvent(from, std::move(f)); }, ConnectTimeout());
}

void NetManager::ConnectToGameServer(const std::string& hostName, uint16_t hostPort,
                                     const std::string& accountname, const std::string& charactername) {
    QLOG(Level1, "GameServer ConnectToServer:{} port:{}", hostName, hostPort);
    OpenGameSocket(hostName, hostPort, accountname, charactername,
                   [this](bool b) { ConnectGameServerEvent(b); });
}

void NetManager::ReConnectToGameServer(const std::string& hostName, uint16_t hostPort,
                                       const std::string& accountname, const std::string& charactername) {
    OpenGameSocket(hostName, hostPort, accountname, charactername,
                   [this](bool b) { ReConnectGameServerEvent(b); });
}

void NetManager::OpenGameSocket(const std::string& hostName, uint16_t hostPort,
                                const std::string& accountname, const std::string& charactername,
                                std::function<void(bool)> onConnect) {
    // Names and state are set even when the connect is deferred. DisconnectRoutine waits on
    // gameServerState_ right after asking for the connection, and a Failed left from an earlier
    // try would end that wait at once.
    _accountname = accountname;
    _charactername = charactername;
    gameServerState_ = eConnectState::Connecting;
    if (DeferConnect([this, hostName, hostPort, accountname, charactername, onConnect] {
            OpenGameSocket(hostName, hostPort, accountname, charactername, onConnect);
        }))
        return;
    auto sock = NewSocket(SERVER::Game);
    {
        // As with the main server, the member must be in place before the connect reports, because
        // the success callbacks send on it.
        std::lock_guard lock(*lockObject);
        _gameclientsocket = sock;
    }
    const ClientSocket* from = sock.get();
    sock->SetRunReceiver([this](FrameRun& run) { return _msggamequeue->PushRun(run); });
    sock->ConnectToServer(
        hostName, hostPort, std::move(onConnect),
        [this, from](NetFrame f) { RecvGameServerEvent(from, std::move(f)); }, ConnectTimeout());
}

// Leaves timerId at -1, so a second call does nothing and Disconnect sees that no wait is running
// and may start a new one.
void NetManager::StopReconnectTimer() {
    if (timerId != -1) {
        if (GlobalTimer* t = GlobalTimer::InstanceIfExists()) t->RemoveTimer(timerId);
        timerId = -1;
    }
}

// The socket object is kept and only the state goes back to None. Disconnect(false) then no longer
// takes its Success branch, which would show the quit notice.
void NetManager::StopMainServer() {
    StopReconnectTimer();
    if (_mainclientsocket) {
        _mainclientsocket->StopClient();
        mainServerState_ = eConnectState::None;
    }
}

void NetManager::StopGameServer() {
    StopReconnectTimer();
    if (_gameclientsocket) {
        _gameclientsocket->StopClient();
        gameServerState_ = eConnectState::None;
    }
}

// Closing and releasing happen under the queues' lock. The mutex is recursive, so code reached
// from ForceClose on this thread can take it again. Afterwards Send reports that there is no
// connection.
void NetManager::ForceStopMainServer() {
    StopReconnectTimer();
    if (_mainclientsocket) {
        std::lock_guard lock(*lockObject);
        _mainclientsocket->ForceClose();
        _mainclientsocket.reset();
        mainServerState_ = eConnectState::None;
    }
}

void NetManager::ForceStopGameServer() {
    StopReconnectTimer();
    if (_gameclientsocket) {
        std::lock_guard lock(*lockObject);
        _gameclientsocket->ForceClose();
        _gameclientsocket.reset();
        gameServerState_ = eConnectState::None;
    }
}

bool NetManager::isMainClientSocket() const { return _mainclientsocket && _mainclientsocket->Connected(); }
bool NetManager::isGameClientSocket() const { return _gameclientsocket && _gameclientsocket->Connected(); }

// A failed connect reaches the player in two cases: on the title, through its own notice, and
// during the hand-over back to the main server, by returning to the title. Otherwise only the
// state records it.
void NetManager::ConnectMainServerEvent(bool bconnect) {
    if (!bconnect) {
        mainServerState_ = eConnectState::Failed;
        if (Scene() == SCENETYPE::TITLE) {
            if (NetScreens* s = Screens()) s->TitleDisConnect();
        } else if (returningToMain_) {
            GoBackToTitle();  // the main server did not take us back
        }
        return;
    }
    returningToMain_ = false;
    mainServerState_ = eConnectState::Success;
    engine::Settings& settings = engine::CurrentSettings();
    // Deleting the stored entries is enough to reset the key, because the check below then fails
    // and the first-run path makes a new one.
    if (Config* c = Cfg(); c && c->resetKey) {
        settings.Delete(kKeyType);
        settings.Delete(kKeyID);
    }
    // A stored type without a key counts as a first run: a key is made and stored again.
    if (settings.Has(kKeyType) && !settings.GetString(kKeyID).empty()) {
        _keytype = settings.GetInt(kKeyType);
        _keyid = settings.GetString(kKeyID);
        Send_Main_Login(0);
        return;
    }
    _keytype = 0;
    // The platform's identifier is preferred and the random key is the fallback. If both are
    // empty, the empty key is stored, and the next connect counts as a first run again.
    _keyid = engine::CurrentPlatform().device_unique_identifier();
    if (_keyid.empty()) _keyid = GetDeviceID();
    settings.SetInt(kKeyType, 0);
    settings.SetString(kKeyID, _keyid);
    // A failed save does not stop the login; the key stays in memory for this run.
    if (!settings.Save()) QLOG(Level1, "the device key could not be stored");
    Send_Main_Login(1);
}

// DisconnectRoutine polls the state set here. The names sent are the ones OpenGameSocket stored
// before connecting.
void NetManager::ConnectGameServerEvent(bool bconnect) {
    if (!bconnect) {
        gameServerState_ = eConnectState::Failed;
        return;
    }
    gameServerState_ = eConnectState::Success;
    Send_E_C_REQ_CHARACTER(_accountname, _charactername);
}

void NetManager::ReConnectGameServerEvent(bool bconnect) {
    if (!bconnect) return;  // still Connecting; the next tick tries again
    // The timer has to stop before the delayed request, or its next tick would replace the socket
    // that has just connected. The wait itself ends only in ReConnectAnswer, so the popup stays
    // up.
    StopReconnectTimer();
    gameServerState_ = eConnectState::Success;
    if (NetScreens* s = Screens()) {
        if (Scene() == SCENETYPE::LOBBY) {
            s->ShowWaiting(M::Lobby, "InfoNotButtonPopup", kTextWaiting, "waiting");
        } else {
            s->ShowWaiting(M::Game, "GameInfoNotButtonPopup", kTextWaiting, "waiting");
        }
    }
    StartRoutine(DelaySendPacketRoutine(0.03f, static_cast<int32_t>(PacketType::E_C_REQ_RECONNECT)));
}

engine::Routine NetManager::DelaySendPacketRoutine(float second, int32_t packet) {
    QLOG(Level1, "delay:{}", second);
    co_await engine::WaitSeconds(second);
    // Only the reconnection request is known here; another code is logged and nothing is sent. The
    // account and character names are read after the delay, not when the routine starts.
    if (packet == static_cast<int32_t>(PacketType::E_C_REQ_RECONNECT)) {
        Send_MSG_E_C_REQ_RECONNECT(_accountname, _charactername);
    }
    QLOG(Level1, "delay after send:{}", packet);
}

// ---------------------------------------------------------------- hand-over

void NetManager::StartDisconnectRoutine(SERVER server, DisconnedAfterAction action) {
    StartRoutine(DisconnectRoutine(server, action));
}

// Waits without a limit until the given connection is down, so the caller has to have stopped it.
// Then it either connects to the game server of the chosen account slot or returns to the account
// list on the main server.
engine::Routine NetManager::DisconnectRoutine(SERVER server, DisconnedAfterAction action) {
    if (server == SERVER::Main) {
        co_await engine::WaitUntil([this] { return !isMainClientSocket(); });
    } else {
        co_await engine::WaitUntil([this] { return !isGameClientSocket(); });
    }
    if (action == DisconnedAfterAction::GotoMainLobbyConnectGameServer) {
        auto slot = UIParameter::Instance().Get<int32_t>(UIParameter::EParamType::Select_AccountSlot);
        GameInfo* info = GameInfo::Instance();
        ZyrAccountData* account = info && slot ? info->GetZyrAccountData(*slot) : nullptr;
        // Without a chosen slot, its account data or a main character there is nothing to connect
        // to, and the routine ends without a notice.
        if (!account || account->MainCharName.empty()) co_return;
        ConnectToGameServer(account->ServerIP, static_cast<uint16_t>(account->Port), account->AccountID,
                            account->MainCharName);
        // None counts as still pending, so only Success or Failed ends this wait.
        co_await engine::WaitUntil([this] {
            return gameServerState_ != eConnectState::Connecting && gameServerState_ != eConnectState::None;
        });
        if (gameServerState_ == eConnectState::Failed) {
            if (NetScreens* s = Screens())
                s->ShowInformation(M::Lobby, "InformationPopup", kTextGameServerUnreachable, false);
            co_return;
        }
        // Nothing follows this pause; it only delays the end for a caller that waits for the
        // routine.
        co_await engine::WaitSeconds(5.0f);
        co_return;
    }
    // Back to the account list on the main server.
    if (NetScreens* s = Screens()) {
        s->HideInventoryScreens(true);
        s->BackToAccountList();
    }
    if (AppMgr* app = AppMgr::InstanceIfExists()) app->SetBeForeSceneType(SCENETYPE::NONE);
    Config* c = Cfg();
    if (!c) co_return;
    // Nation indexes both the address and the port list, so it is checked against each. A negative
    // value turns into a huge index and fails the same check, which leads to the title.
    const std::size_t nation = static_cast<std::size_t>(c->Nation);
    const std::vector<std::string>* addr = nullptr;
    const std::vector<uint16_t>* port = nullptr;
    if (c->ConnectServer == eServerType::AlphaMOPIServer) {
        addr = &c->AlphaAddr;
        port = &c->AlphaPort;
    } else if (c->ConnectServer == eServerType::LiveMOPIServer) {
        addr = &c->LiveAddr;
        port = &c->LivePort;
    }
    if (!addr || nation >= addr->size() || nation >= port->size()) {
        // No account list to come back to: the title, where the player can start again.
        QLOG(Level1, "no main server to go back to");
        GoBackToTitle();
        co_return;
    }
    // Set before connecting, since a refusal may be reported during the call, and
    // ConnectMainServerEvent needs the flag to go back to the title.
    returningToMain_ = true;
    ConnectToMainServer((*addr)[nation], (*port)[nation]);
}

void NetManager::GoBackToTitle() {
    returningToMain_ = false;
    if (AppMgr* app = AppMgr::InstanceIfExists()) app->LoadScene("Title", SCENETYPE::TITLE, 0.0f);
}

// ---------------------------------------------------------------- watchdog and loss

bool NetManager::IsFailedPopup() {
    NetScreens* s = Screens();
    if (!s) return false;
    SCENETYPE scene = Scene();
    if (scene == SCENETYPE::LOBBY)
        return s->HasManager(M::Lobby) && s->IsActive(M::Lobby, "InformationPopup");
    if (scene == SCENETYPE::GAME)
        return s->HasManager(M::Game) && s->IsActive(M::Game, "GameInformationPopup");
    return false;
}

bool NetManager::IsActiveUIEffectInventoryPopup() {
    NetScreens* s = Screens();
    return s && s->IsActiveUIEffectInventoryPopup();
}

// One live connection of the two is enough. With both down it still does nothing while the player
// is leaving, the final notice is up or the waiting popup shows a wait in progress; anything else
// counts as a loss.
void NetManager::CheckConnect() {
    QLOG(Level2, "main:{} game:{} hold:{}", Str(isMainClientSocket()), Str(isGameClientSocket()),
         hold_ == eHoldClose::BackButton ? "BackButton" : "None");
    Config* c = Cfg();
    if (!c || c->ConnectServer == eServerType::None) return;
    if (isMainClientSocket()) return;
    if (isGameClientSocket() || hold_ == eHoldClose::BackButton) return;
    if (IsFailedPopup()) {
        QLOG(Level1, "IsFailedPopup():{}", Str(true));
        return;
    }
    NetScreens* s = Screens();
    SCENETYPE scene = Scene();
    if (scene == SCENETYPE::GAME || scene == SCENETYPE::NONE) {
        if (s && s->IsActive(M::Game, "GameInfoNotButtonPopup")) {
            QLOG(Level1, "connecting popup:{}", Str(true));
            return;
        }
    } else if (scene == SCENETYPE::LOBBY) {
        if (s && s->IsActive(M::Lobby, "InfoNotButtonPopup")) return;
    }
    Disconnect(false);
}

// The text receives the limit, the current try and the limit again: 5, 2, 5 on the second try.
static std::string WaitingLabel(NetScreens& s, int32_t tries) {
    return engine::Format(s.Text(kTextWaiting), NetManager::max_re_connect_num, tries,
                          NetManager::max_re_connect_num);
}

void NetManager::StartWait() {
    re_connect_num = 0;
    // Must come before AddTimer: it also stops the running reconnect timer and would remove the
    // new one. Closing by force keeps the old connection from queueing another loss.
    ForceStopGameServer();
    if (GlobalTimer* t = GlobalTimer::Instance()) {
        timerId = t->AddTimer(
            kReconnectSeconds, [this] { ReConnect(); }, true);
    }
}

// The order of the checks decides the outcome. A forced call or a main server still marked Success
// gets the quit notice, with no reconnecting. Otherwise a deliberate exit is ignored, a loading
// scene postpones the call, and only the lobby and game scenes start a wait.
void NetManager::Disconnect(bool force) {
    if (!AppMgr::InstanceIfExists() || IsFailedPopup()) return;
    NetScreens* s = Screens();
    if (force || mainServerState_ == eConnectState::Success) {
        const bool lobby = s && s->HasManager(M::Lobby);
        const bool game = s && s->HasManager(M::Game);
        if (lobby) s->ShowInformation(M::Lobby, "InformationPopup", kTextQuit, true);
        if (game) s->ShowInformation(M::Game, "GameInformationPopup", kTextQuit, true);
        // On the title, where neither manager exists, the title shows the same notice.
        if (s && !lobby && !game && Scene() == SCENETYPE::TITLE) s->TitleConnectionLost(kTextQuit);
        return;
    }
    if (hold_ == eHoldClose::BackButton) return;
    if (SceneLoading()) {
        QLOG(Level1, "Disconnect():{}", static_cast<int>(Scene()));
        reserveDisconnect_ = true;
        return;
    }
    SCENETYPE scene = Scene();
    // The watchdog and the empty entry can both report the same loss; a wait already running
    // keeps its attempts and the time scale it saved.
    if (timerId > 0 && (scene == SCENETYPE::LOBBY || scene == SCENETYPE::GAME)) return;
    if (scene == SCENETYPE::LOBBY) {
        StartWait();
        if (!s || !s->HasManager(M::Lobby)) return;
        if (IsActiveUIEffectInventoryPopup()) s->HideInventoryScreens(false);
        // The scale is saved before it is lowered; the other way round 0.01 would be remembered as
        // the speed before the loss.
        beforeTimeRate_ = TimeScale();
        SetTimeScale(kWaitTimeScale);
        s->ShowWaiting(M::Lobby, "InfoNotButtonPopup", kTextWaiting, WaitingLabel(*s, 0));
    } else if (scene == SCENETYPE::GAME) {
        StartWait();
        if (!s || !s->HasManager(M::Game)) return;
        beforeTimeRate_ = TimeScale();
        SetTimeScale(kWaitTimeScale);
        s->ShowWaiting(M::Game, "GameInfoNotButtonPopup", kTextWaiting, WaitingLabel(*s, 0));
    }
}

// Runs on each tick of the reconnect timer. A tick counts as a try even when there is no account
// data or no character to connect with.
void NetManager::ReConnect() {
    ++re_connect_num;
    if (NetScreens* s = Screens()) {
        if (Scene() == SCENETYPE::LOBBY) {
            s->SetLabel(M::Lobby, "InfoNotButtonPopup", WaitingLabel(*s, re_connect_num));
        } else {
            s->SetLabel(M::Game, "GameInfoNotButtonPopup", WaitingLabel(*s, re_connect_num));
        }
    }
    // With a limit of 5, ticks 1 to 5 each try to connect, and tick 6 stops the timer and shows
    // the final notice.
    if (re_connect_num > max_re_connect_num) {
        StopReconnectTimer();
        re_connect_num = 0;
        ConnectFailedPopup();
        return;
    }
    GameInfo* info = GameInfo::Instance();
    ZyrAccountData* account = info ? info->GetZyrAccountData() : nullptr;
    if (!account) return;
    QLOG(Level1, "ReConnect ip:{} port:{} id:{} re_connect:{}", account->ServerIP, account->Port,
         account->AccountID, re_connect_num);
    if (!account->MainCharName.empty()) {
        ReConnectToGameServer(account->ServerIP, static_cast<uint16_t>(account->Port), account->AccountID,
                              account->MainCharName);
    }
}

// Reached when the tries run out or the server refuses the reconnection. The game is kept at the
// waiting speed behind the notice.
void NetManager::ConnectFailedPopup() {
    SetTimeScale(kWaitTimeScale);
    NetScreens* s = Screens();
    if (!s) return;
    SCENETYPE scene = Scene();
    if (scene == SCENETYPE::LOBBY) {
        s->ShowInformation(M::Lobby, "InformationPopup", kTextQuit, true);
    } else if (scene == SCENETYPE::GAME && s->HasManager(M::Game)) {
        s->Hide(M::Game, "GameInfoNotButtonPopup");
        s->ShowInformation(M::Game, "GameInformationPopup", kTextQuit, true);
    }
}

void NetManager::ReConnectAnswer(uint8_t btResult) {
    if (btResult != 1) {
        ConnectFailedPopup();
        return;
    }
    QLOG(Level1, "E_S_ANS_RECONNECT timescale:{}", TimeScale());
    NetScreens* s = Screens();
    if (Scene() == SCENETYPE::LOBBY) {
        SetTimeScale(1.0f);
        if (s) s->Hide(M::Lobby, "InfoNotButtonPopup");
    } else {
        if (beforeTimeRate_ >= 0.5f) SetTimeScale(1.0f);
        if (s) s->Hide(M::Game, "GameInfoNotButtonPopup");
    }
}

std::string NetManager::GetDeviceID() {
    // A random 128-bit key, as 32 hexadecimal digits; the caller stores it once.
    unsigned char bytes[16];
    // RAND_bytes returns 1 on success; with any other result the buffer must not be used. The
    // empty string tells the caller that there is no key.
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        QLOG(Level1, "no random source for the device key");
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xAF gives 10 and 15, written as "af". Sixteen bytes make 32
        // digits.
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

// ---------------------------------------------------------------- sending

void NetManager::SealBeforeSend() {
    // Without it the answer could be handled in this very frame when the server and the socket
    // thread are quick enough, and the frame it lands in would depend on the threads' speed.
    const std::uint64_t frame = world().clock().FrameCount();
    // Nothing to do once this frame's drain has started, as later arrivals wait for the next frame
    // anyway, or when an earlier request has already sealed the queues.
    if (frame == drainFrame_ || frame == sealFrame_) return;
    sealFrame_ = frame;
    _msggamequeue->Seal();
    _msgmainqueue->Seal();
}

bool NetManager::Send(SERVER server, std::span<const uint8_t> frame) {
    const auto& sock = server == SERVER::Main ? _mainclientsocket : _gameclientsocket;
    const char* name = server == SERVER::Main ? "main" : "game";
    auto code = NetUtil::ReadCode(frame);
    if (!sock) {
        QLOG(Level1, "send {} to {}: no connection", code ? code->Code : -1, name);
        return false;
    }
    // The size in the header must equal the length of the span. A frame that says 12 but has 10
    // bytes is refused here, before the queues are sealed or anything is sent.
    if (!code || code->Size != static_cast<int32_t>(frame.size())) {
        QLOG(Level1, "send to {}: malformed frame of {} bytes", name, frame.size());
        return false;
    }
    // Sealing after SendMsg would leave a gap in which a quick answer could still slip into this
    // frame's drain.
    SealBeforeSend();
    if (!sock->SendMsg(frame, static_cast<int>(frame.size()))) {
        QLOG(Level1, "send {} to {} failed", code->Code, name);
        return false;
    }
    return true;
}

// Always returns false, so a builder can log the reason and leave in one statement.
bool NetManager::SendBuildFailed(const std::string& why) {
    QLOG(Level1, "request not sent: {}", why);
    return false;
}

// One heartbeat goes out per call. The game server has priority, and the main server gets it only
// while the game connection is down.
bool NetManager::Send_E_C_NOTIFY_HEARTBEAT() {
    auto msg = NetUtil::NewMessage<MSG_E_C_NOTIFY_HEARTBEAT>();
    if (isGameClientSocket()) {
        QLOG(Level2, "_gameclientsocket Send_E_C_NOTIFY_HEARTBEAT");
        return SendRecord(SERVER::Game, msg);
    }
    if (isMainClientSocket()) {
        QLOG(Level2, "_mainclientsocket Send_E_C_NOTIFY_HEARTBEAT");
        return SendRecord(SERVER::Main, msg);
    }
    return false;
}

bool NetManager::Send_Main_Login(uint8_t bFirstConnect) {
    if (!_mainclientsocket) return false;
    auto msg = NetUtil::NewMessage<MSG_E_C_MAIN_REQ_LOAD_REG_CHARACTER>();
    msg.FirstConnect = bFirstConnect;
    // A key too long for its field stops the login here, instead of going out shortened.
    if (!msg.key.Set(_keyid)) return SendBuildFailed("the device key does not fit its field");
    QLOG(Level1, "Send_Main_Login E_C_MAIN_REQ_LOAD_REG_CHARACTER");
    return SendRecord(SERVER::Main, msg);
}

// Needs the device key that ConnectMainServerEvent put into _keyid. All three texts must fit their
// fields, or nothing is sent.
bool NetManager::Send_MSG_E_C_REQ_RECONNECT(const std::string& accountname, const std::string& charname) {
    if (!_gameclientsocket) return false;
    auto msg = NetUtil::NewMessage<MSG_E_C_REQ_RECONNECT>();
    if (!msg.Key.Set(_keyid) || !msg.szAccountName.Set(accountname) || !msg.szCharacterName.Set(charname)) {
        return SendBuildFailed("a text of the reconnection request does not fit its field");
    }
    return SendRecord(SERVER::Game, msg);
}

}  // namespace quor
