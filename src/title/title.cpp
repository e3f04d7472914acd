/*
 * Drives the title scene from its first state to the connect or scene load that leaves it. OnBegin
 * takes texts and addresses from the configuration and picks the first State from the stored
 * first-run flags; Init starts that state's work, and button callbacks and routines lead on until
 * NextStep shows the start prompt. OnClickStart then dials the main server, and a failed connect
 * returns through DisConnect, which offers the same address again. OnFrame runs beside this,
 * polling the developer gesture and copying progress into the bar and label while the bar is
 * shown.
 */
#include "title/title.h"

#include <cmath>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/localize_string.h"
#include "core/qlog.h"
#include "core/ui/ui_ex_time_fill_amount.h"
#include "engine/clip_player.h"
#include "engine/clock.h"
#include "engine/format.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "engine/world.h"
#include "net/net_manager.h"
#include "net/scene_net_screens.h"
#include "title/title_notice_popup.h"
#include "title/title_texts.h"

namespace quor {

namespace {

constexpr const char* kFirstAuthorization = "FirstAuthorization";
constexpr const char* kFirstNotice = "FirstNotice";
constexpr float kCheckDelay = 1000.0f;
constexpr float kCheckAgainDelay = 0.01f;
constexpr float kLobbyLoadSeconds = 3.5f;

// A function-local static is built on first use, so the bounds do not depend on the order of
// static initialisation, and they outlast a single Title.
TitleDownloadBounds& Bounds() {
    static TitleDownloadBounds bounds;
    return bounds;
}

engine::Settings& Store() { return engine::CurrentSettings(); }

// Gives null without an AppMgr, so callers test the pointer before reading a setting.
const Config* ConfigOf() {
    AppMgr* app = AppMgr::Instance();
    return app ? app->ConfigData() : nullptr;
}

void SetShown(engine::Object* o, bool shown) {
    if (o) o->SetActive(shown);
}

engine::Object* ObjectOf(engine::Object* o) { return o; }
// For a component the owning object is what gets switched or asked; with the overload above, the
// Ref helpers below take objects and components alike.
engine::Object* ObjectOf(engine::Component* c) { return c ? &c->object() : nullptr; }

template <class T>
void SetShown(const engine::Ref<T>& r, bool shown) {
    if (T* t = r.Get()) SetShown(ObjectOf(t), shown);
}

// An empty Ref counts as hidden, and the question goes to the hierarchy, not to the element's own
// switch alone.
template <class T>
bool Shown(const engine::Ref<T>& r) {
    T* t = r.Get();
    return t && ObjectOf(t)->ActiveInHierarchy();
}

// The address of one entry of a per-edition list; nothing when the list is too short.
template <class T>
const T* AtNation(const std::vector<T>& list, eNationType nation) {
    // The enum's value is the index, so the configured lists must be in the order of eNationType.
    // A list with one entry gives null for the value 1.
    const auto i = static_cast<size_t>(nation);
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

void Title::SetDownloadBounds(TitleDownloadBounds bounds) { Bounds() = bounds; }
TitleDownloadBounds Title::DownloadBounds() { return Bounds(); }

Title::Title() = default;
Title::~Title() = default;

// ---------------------------------------------------------------- engine callbacks

void Title::OnCreate() {
    Instance();  // the scene's title is the instance from now on
    isCheatIn_ = false;
    isServerChoice_ = false;
    if (auto* ani = object().GetComponent<engine::ClipPlayer>()) {
        _uiani = ani;
        // The player's order is kept because Init picks clips by position: 0 for the bundle load,
        // 1 for the first notice, 2 for the permission notice.
        for (const auto& name : ani->ClipNames()) _aninamelist.push_back(name);
    }
}

void Title::OnBegin() {
    isCheatIn_ = false;
    engine::CurrentPlatform().set_keep_screen_awake(true);
    AppMgr* app = AppMgr::Instance();
    if (!app) return;
    app->SetSceneType(SCENETYPE::TITLE);

    // A failed main-server connect on this scene comes back here.
    if (auto* screens = dynamic_cast<SceneNetScreens*>(NetManager::Screens())) {
        // Both callbacks look the title up when called instead of capturing this, so a call that
        // comes after the title has gone finds no instance and does nothing.
        screens->titleDisConnect = [] {
            if (Title* t = Title::InstanceIfExists()) t->DisConnect();
        };
        screens->titleConnectionLost = [](int32_t textIndex) {
            if (Title* t = Title::InstanceIfExists()) t->ConnectionLost(textIndex);
        };
    }

    Config* config = app->ConfigData();
    if (config) {
        const bool hasPatch = LocalPatchData.IsPatchData();
        const bool hasNotice = LocalNoticePatchData.IsNoticePatchData();
        if (auto* label = BuildLabel.Get()) {
            // With build 1.2, patch version 5, the alpha server at version 7, ConnectRealServer
            // off and no notice data, the label reads " build:1.2 bundle:5 client:7 first". Other
            // server types than the two tested below get no client part.
            std::string text = " build:" + config->BuildVersion;
            if (hasPatch) {
                LocalPatchData.SetPatchVersion();
                text += " bundle:" + std::to_string(LocalPatchData.mPatchVerstion);
            }
            if (config->ConnectServer == eServerType::AlphaMOPIServer) {
                text += " client:" + std::to_string(config->AlphaVersion);
            } else if (config->ConnectServer == eServerType::LiveMOPIServer) {
                text +=
                    " client:" + std::to_string(config->Nation == eNationType::KOREA ? config->LiveVersion
                                                                                     : config->GLLiveVersion);
            }
            text += config->ConnectRealServer ? " real" : " first";
            if (hasNotice) {
                LocalNoticePatchData.SetNoticePatchVersion();
                text += " notice:" + std::to_string(LocalNoticePatchData.mPatchVerstion);
            }
            label->SetText(text);
        }
        // A stored sound choice replaces the configured one only when the key exists, so a first
        // run keeps the configuration's own value.
        if (Store().Has("BGSound")) config->BGSound = Store().GetInt("BGSound") != 0;
        if (Store().Has("EffectSound")) config->EffectSound = Store().GetInt("EffectSound") != 0;

        switch (config->Nation) {
            case eNationType::KOREA:
                PatchServerAddr_ =
                    config->ConnectRealServer ? config->RealPatchServerAddr : config->AlphaPatchServerAddr;
                break;
            case eNationType::GLOBAL:
                PatchServerAddr_ = config->ConnectRealServer ? config->GL_RealPatchServerAddr
                                                             : config->GL_AlphaPatchServerAddr;
                break;
        }
        const TitleTexts t = TitleTexts::For(config->Nation);
        strConnectionTitle = t.strConnectionTitle;
        strConnectionText = t.strConnectionText;
        strNetworkErrorText = t.strNetworkErrorText;
        strLodingErrorText = t.strLodingErrorText;
        strRetryText = t.strRetryText;
        strPopupYesBtn = t.strPopupYesBtn;
        strPopupNoBtn = t.strPopupNoBtn;
        strDataCheckText = t.strDataCheckText;
        strNoticeDataCheckText = t.strNoticeDataCheckText;
        strFirstNoticeText = t.strFirstNoticeText;
        // Needs PatchServerAddr_ from the switch above. An edition without a status path gets an
        // empty address here, not the bare server address, which would look like a usable one.
        strServerJsonUrl = t.serverJsonPath.empty() ? std::string() : PatchServerAddr_ + t.serverJsonPath;
    }

    SetShown(TouchtoStart, false);
    SetShown(BtnStart, false);
    ShowLoadingBar(false);
    if (auto* bar = LoadingBar.Get()) bar->SetFillAmount(0.0f);
    SetShown(DownLoadLabel, false);

    const engine::Platform& platform = engine::CurrentPlatform();
    const bool authorized = Store().Has(kFirstAuthorization);
    const bool noticed = Store().Has(kFirstNotice);
    State first;
    // The editor goes to the bundle state without the patch check, and its test settings can bring
    // either notice back although its flag is stored. The permission notice is tested first, so it
    // wins when both are due.
    if (platform.is_editor()) {
        const bool testAuth = config && config->testFirstAuthorization;
        const bool testNotice = config && config->testFirstNotice;
        if (!authorized || testAuth)
            first = State::AccessAuthorization;
        else if (!noticed || testNotice)
            first = State::NoticePopup;
        else
            first = State::BasicAssetBundleLoad;
    } else if (platform.IsAndroid() && !authorized) {
        // Outside the editor only Android has the permission step; elsewhere the stored notice
        // flag alone decides between the notice and the patch check.
        first = State::AccessAuthorization;
    } else if (noticed) {
        first = State::CheckPatchServer;
    } else {
        first = State::NoticePopup;
    }
    // Comes last because the state's work may use the texts and addresses set above, and because
    // the prompt and bar must be reset before a state shows them again.
    Init(first);
}

// Takes back the two callbacks that OnBegin set, so the network screens hold none from a title
// that has gone. When the screens are of another type the cast gives null and there is nothing to
// take back.
void Title::OnDestroyed() {
    if (auto* screens = dynamic_cast<SceneNetScreens*>(NetManager::Screens()))
        screens->titleDisConnect = nullptr;
    if (auto* screens = dynamic_cast<SceneNetScreens*>(NetManager::Screens()))
        screens->titleConnectionLost = nullptr;
    FSceneSingleton<Title>::OnDestroyed();
}

void Title::OnFrame() {
    // 1. The developer gesture, polled only while a skippable gate popup is up or while the start
    // button is shown and the chooser is closed.
    if (bServerFalse) {
        // The gesture passes the gate by hand: the popup goes, bServerFalse is cleared so that
        // this branch stops polling, and loading starts directly.
        if (CheatIn()) {
            isCheatIn_ = true;
            if (auto* p = NoticePopup.Get()) p->Hide();
            bServerFalse = false;
            Load(State::BasicAssetBundleLoad);
        }
    } else if (Shown(BtnStart) && !isServerChoice_) {
        if (CheatIn()) {
            // Stops the polling while the chooser is in use. OnClickA, OnClickB and OnClickC clear
            // the flag again; the switches in OnClickD, OnClickE and OnClickF leave it set.
            isServerChoice_ = true;
            if (auto* p = ServerChoicePopup.Get()) {
                p->InitButtonsPopup(
                    "Select", "Select Server", [this] { OnClickA(); }, [this] { OnClickB(); },
                    [this] { OnClickC(); }, [this] { OnClickD(); }, [this] { OnClickE(); },
                    [this] { OnClickF(); }, false);
            }
        }
    }

    // 2. Nothing more while the loading bar is hidden.
    if (!Shown(LoadingBar)) return;
    if (auto* c = CopyrightLabel.Get(); c && c->Alpha() < 1.0f) c->SetAlpha(1.0f);

    // 4. The bar follows the running download, then the scene load.
    AssetBundleMgr* bundles = AssetBundleMgr::InstanceIfExists();
    if (auto* bar = LoadingBar.Get(); bar && bundles) {
        // When both sources are set, the bundle operation is written second and so is the one the
        // bar shows.
        if (bundles->wwwProgress) bar->SetFillAmount(bundles->wwwProgress->Progress());
        if (bundles->asyncOperation) bar->SetFillAmount(bundles->asyncOperation->Progress());
    }
    if (AppMgr* app = AppMgr::InstanceIfExists(); app && app->Async()) {
        if (auto* bar = LoadingBar.Get())
            if (auto* fill = bar->object().GetComponent<UIExTimeFillAmount>())
                fill->SetFillAmountTime(app->Async()->Progress());
    }
    UpdateDownLoadLabel();
}

// Picks one of three texts for the bundle at loadAssetBundleIndex_: percent and kbytes when its
// size is known and a bundle request runs, percent alone for a running web request, otherwise just
// name and position. Once the basic bundles are loaded, or while the name list is empty, no text
// is written and the last one stays.
void Title::UpdateDownLoadLabel() {
    engine::ui::Label* label = DownLoadLabel.Get();
    if (!label) return;
    if (state_ != State::BasicAssetBundleLoad) {
        if (label->object().ActiveInHierarchy()) SetShown(&label->object(), false);
        return;
    }
    AssetBundleMgr* bundles = AssetBundleMgr::InstanceIfExists();
    if (bundles && bundles->IsBasicBundleLoaded()) return;
    if (!label->object().ActiveInHierarchy() && !BundleNameList.empty()) SetShown(&label->object(), true);
    if (BundleNameList.empty()) return;

    const size_t n = BundleNameList.size();
    // Keeps the index inside the list: with three names, -1 becomes 0 and 5 becomes 2. The empty
    // list has returned above, so n - 1 cannot wrap round.
    const size_t i = std::min(static_cast<size_t>(std::max(loadAssetBundleIndex_, 0)), n - 1);
    const std::string& name = BundleNameList[i];
    // The size list may be shorter than the name list; a missing size counts as 0, which rules out
    // the kbyte text.
    const int32_t size = i < BundleSizeList.size() ? BundleSizeList[i] : 0;
    const auto& request = bundles ? bundles->asyncOperation : nullptr;
    const auto& www = bundles ? bundles->wwwProgress : nullptr;
    if (size > 0 && request && !request->IsDone()) {
        const float p = request->Progress();
        // Whole kbytes only: 5000 bytes give 4, so at half way the label shows "50% 2/4kbyte".
        // Percent and amount are cut, not rounded, so 100% appears only when the progress reaches
        // 1.
        const int32_t kb = size / 1024;
        label->SetText(engine::Format("{0}   {1}/{2}  {3}% {4}/{5}kbyte", name, static_cast<int>(i + 1),
                                      static_cast<int>(n), static_cast<int>(std::trunc(p * 100.0f)),
                                      static_cast<int>(std::trunc(p * static_cast<float>(kb))), kb));
    } else if (www && !www->IsDone()) {
        label->SetText(engine::Format("loading:{0} {1}/{2} {3}%", name, static_cast<int>(i + 1),
                                      static_cast<int>(n),
                                      static_cast<int>(std::trunc(www->Progress() * 100.0f))));
    } else {
        label->SetText(
            engine::Format("loading:{0} {1}/{2}", name, static_cast<int>(i + 1), static_cast<int>(n)));
    }
}

// ---------------------------------------------------------------- states

void Title::Init(State s) {
    state_ = s;
    loadAssetBundleIndex_ = 0;
    auto play = [this](int clip) {
        if (auto* ani = _uiani.Get(); ani && clip < static_cast<int>(_aninamelist.size()))
            ani->Play(_aninamelist[static_cast<size_t>(clip)]);
    };
    switch (s) {
        case State::AccessAuthorization:
            // OnClickAccessAuthorization cancels this call by its name and schedules a far earlier
            // one, with a delay of 0.01 in place of 1000.
            Invoke(
                "Check", [this] { Check(); }, kCheckDelay);
            play(2);
            break;
        case State::NoticePopup:
            if (TitleNoticePopup* popup = YesNoNoticePopup.Get()) {
                play(1);
                // The state now waits for the player: yes goes on through OnClickOKGoOn. The final
                // -1 tells the popup that the text has no number to fill in.
                popup->InitNoticePopup(
                    strConnectionTitle, strFirstNoticeText, strPopupYesBtn, strPopupNoBtn,
                    [this] { OnClickOKGoOn(); }, true, true, -1);
            }
            break;
        case State::CheckPatchServer:
            StartRoutine(CheckPatchServer());
            break;
        case State::BasicAssetBundleLoad:
            play(0);
            StartRoutine(StartAssetBundleLoad());
            break;
        default:
            break;
    }
}

// Logs what is granted at this moment, then asks for both permissions. The answers are not awaited
// or read here, so the start goes on whatever the player chooses.
void Title::Check() {
    engine::Platform& p = engine::CurrentPlatform();
    const char* storage = "android.permission.READ_EXTERNAL_STORAGE";
    const char* phone = "android.permission.READ_PHONE_STATE";
    QLOG(Level2, "permission {}: {}", storage, p.HasPermission(storage) ? "granted" : "not granted");
    QLOG(Level2, "permission {}: {}", phone, p.HasPermission(phone) ? "granted" : "not granted");
    p.RequestPermission(phone);
    p.RequestPermission(storage);
}

void Title::OnClickAccessAuthorization() {
    // A second tap must not get through, or Init would enter the next state twice and start its
    // work again.
    if (bAccess) return;
    bAccess = true;
    CancelInvoke("Check");
    Invoke(
        "Check", [this] { Check(); }, kCheckAgainDelay);
    SetShown(AccessAuthorizationSpr, false);
    Store().SetInt(kFirstAuthorization, 1);
    Store().Save();
    // The notice may have been accepted in an earlier run, in which case the patch check follows
    // at once.
    Init(Store().Has(kFirstNotice) ? State::CheckPatchServer : State::NoticePopup);
}

void Title::OnClickOKGoOn() {
    // Stored and saved before the patch check begins, so ending the app during the check does not
    // bring the notice back on the next run.
    Store().SetInt(kFirstNotice, 1);
    Store().Save();
    Init(State::CheckPatchServer);
}

// Lets the first TitleAni clip play out before going on; without a clip there is no wait. The
// editor then shows the start prompt without loading bundles, unless the configuration forces the
// encrypted ones.
engine::Routine Title::StartAssetBundleLoad() {
    engine::ClipPlayer* ani = TitleAni.Get();
    const float wait = ani && ani->ClipCount() > 0 ? ani->Clips().front().length : 0.0f;
    if (wait > 0.0f) co_await engine::WaitSeconds(wait);
    // Fetched after the wait, so no configuration pointer is held while the routine is suspended.
    const Config* config = ConfigOf();
    if (engine::CurrentPlatform().is_editor() && !(config && config->applyEncryptAssetBundle_Force)) {
        NextStep();
        co_return;
    }
    // Another state may have been entered during the wait; loading starts only if this one still
    // holds.
    if (state_ == State::BasicAssetBundleLoad) Load(State::BasicAssetBundleLoad);
}

// Ends the preparation by showing the start prompt. Once start has been pressed it hides the
// prompt instead, so a late call cannot offer a second start.
void Title::NextStep() {
    const bool show = !bPushStartButton;
    SetShown(TouchtoStart, show);
    SetShown(BtnStart, show);
}

void Title::OnClickStart() {
    if (bPushStartButton) return;
    ShowLoadingBar(true);
    SetShown(TouchtoStart, false);
    SetShown(BtnStart, false);
    // Set before the connect: a failed connect comes back through DisConnect inside the call.
    bPushStartButton = true;
    AppMgr* app = AppMgr::Instance();
    const Config* config = app ? app->ConfigData() : nullptr;
    if (!config) return;
    // Without a server there is nothing to dial, so the lobby is loaded directly.
    if (config->ConnectServer == eServerType::None) {
        app->LoadScene("Lobby", SCENETYPE::LOBBY, kLobbyLoadSeconds);
        return;
    }
    const std::vector<std::string>* hosts = nullptr;
    const std::vector<uint16_t>* ports = nullptr;
    // Picks host and port lists as a pair; both are then read at the edition's index, so the two
    // lists must run in step. LiveMOPIServer takes the default case.
    switch (config->ConnectServer) {
        case eServerType::SocketServer:
            hosts = &config->SocketAddr, ports = &config->SocketPort;
            break;
        case eServerType::AlphaMOPIServer:
            hosts = &config->AlphaAddr, ports = &config->AlphaPort;
            break;
        default:
            hosts = &config->LiveAddr, ports = &config->LivePort;
            break;
    }
    const std::string* host = AtNation(*hosts, config->Nation);
    const uint16_t* port = AtNation(*ports, config->Nation);
    if (!host || !port) {
        QLOG(Level1, "Title: no main-server address for this edition in the configuration");
        // On a first press mainHost_ is still empty, so DisConnect hides the bar and opens no
        // retry popup: there is no address to try.
        DisConnect();
        return;
    }
    // Kept in members because the retry in DisConnect dials them long after this call has
    // returned.
    mainHost_ = *host;
    mainPort_ = *port;
    ConnectToMain();
}

void Title::ConnectToMain() {
    QLOG(Level2, "Title: connecting to the main server {}:{}", mainHost_, mainPort_);
    if (NetManager* net = NetManager::Instance()) net->ConnectToMainServer(mainHost_, mainPort_);
}

void Title::DisConnect() {
    ShowLoadingBar(false);
    SetShown(TouchtoStart, true);
    // Start stays taken, so the way on is the retry: the same connect again, or quit.
    if (mainHost_.empty()) return;
    if (TitleNoticePopup* popup = YesNoNoticePopup.Get())
        popup->InitNoticePopup(
            strConnectionTitle, strConnectionText + " " + strRetryText, strPopupYesBtn, strPopupNoBtn,
            [this] {
                // Puts the screen back as OnClickStart left it, then dials. If this connect fails
                // within the call, DisConnect fills the popup again, and the popup's fill count
                // keeps it open.
                ShowLoadingBar(true);
                SetShown(TouchtoStart, false);
                ConnectToMain();
            },
            true, true, -1);
}

// For a connection that was made and then lost: no retry is offered, and yes quits. An unknown or
// empty text falls back to the general connection text, so the popup does not come up blank.
void Title::ConnectionLost(int32_t textIndex) {
    ShowLoadingBar(false);
    std::string text = LocalizeString::Instance().GetText(textIndex).value_or(std::string());
    if (text.empty()) text = strConnectionText;
    if (TitleNoticePopup* popup = YesNoNoticePopup.Get())
        popup->InitNoticePopup(
            strConnectionTitle, text, strPopupYesBtn, strPopupNoBtn, [this] { Quit(); }, true, true, -1);
}

void Title::Quit() { engine::CurrentPlatform().Quit(); }

// Opens the store page on Android only; on other platforms the call does nothing.
void Title::OpenAppStore() {
    const engine::Platform& p = engine::CurrentPlatform();
    if (p.IsAndroid()) engine::CurrentPlatform().OpenURL("market://details?id=com.quor.client");
}

// Bar and background are switched together. OnFrame takes the bar's visibility as its sign to
// update progress, so hiding the bar also stops those updates.
void Title::ShowLoadingBar(bool show) {
    SetShown(LoadingBarBG, show);
    SetShown(LoadingBar, show);
}

}  // namespace quor
