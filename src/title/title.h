#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/f_scene_singleton.h"
#include "core/patch_save_data.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {
class ClipPlayer;
namespace ui {
class Button;
class Label;
class Sprite;
}  // namespace ui
}  // namespace engine

namespace quor {

class TitleNoticePopup;
class UIExTimeFillAmount;

// Bounds of the title's web requests and bundle downloads, in wall-clock seconds (a download
// runs on the network, not on the game's clock). A request or download that passes one ends as a
// failed one: the status file and the manifest with the connection-failure popup, a bundle with
// the retry popup.
struct TitleDownloadBounds {
    double requestSeconds = 30.0;  // a status file or manifest request, in all
    // A bundle download whose progress does not move (a server that sends no size shows none
    // until the end: the request's own idle timeout is the finer bound there).
    double stallSeconds = 60.0;
    double graceSeconds = 20.0;         // a bundle download, before the size counts ...
    double minBytesPerSecond = 8192.0;  // ... at this rate: the bundle's deadline
};

// The title scene's controller: the permission and first-run notices, the service-status check
// and the patch step, the touch-to-start prompt and the start (the main server, or the lobby
// with the server connection off), the loading bar and the download label, and the developer
// gesture with its chooser. Lives and dies with the title scene. Main thread only.
class Title : public FSceneSingleton<Title> {
public:
    static constexpr const char* kClassName = "Title";

    enum class State : int {
        AccessAuthorization = 0,
        NoticePopup = 1,
        CheckPatchServer = 2,
        BasicAssetBundleLoad = 3,
        CompanyNoticePopup = 4,
        WebView = 5,
    };

    static void SetDownloadBounds(TitleDownloadBounds bounds);
    static TitleDownloadBounds DownloadBounds();

    Title();
    ~Title() override;

    // --- scene data ---
    engine::Ref<engine::ClipPlayer> TitleAni;
    engine::Ref<engine::ClipPlayer> _uiani;
    std::vector<std::string> _aninamelist;
    engine::Ref<engine::Object> TouchtoStart;
    engine::Ref<engine::ui::Sprite> LoadingBarBG;
    engine::Ref<engine::ui::Sprite> LoadingBar;
    engine::Ref<engine::Object> AccessAuthorizationSpr;
    engine::Ref<engine::ui::Button> BtnStart;
    engine::Ref<engine::ui::Label> BuildLabel;
    engine::Ref<engine::ui::Label> DownLoadLabel;
    engine::Ref<engine::ui::Label> CopyrightLabel;
    engine::Ref<TitleNoticePopup> YesNoNoticePopup;
    engine::Ref<TitleNoticePopup> NoticePopup;
    engine::Ref<TitleNoticePopup> ServerChoicePopup;

    // --- state ---
    bool bPushStartButton = false;
    bool bAccess = false;
    bool bServerFalse = false;
    std::string strFirstNoticeText, strConnectionText, strConnectionTitle, strDataCheckText,
        strNetworkErrorText, strLodingErrorText, strRetryText, strNoticeDataCheckText, strPopupYesBtn,
        strPopupNoBtn;
    std::string strUpdateUrl;
    std::string strServerJsonUrl;
    PatchSaveData LocalPatchData, ServerPatchData, LocalNoticePatchData, ServerNoticePatchData;
    std::vector<std::string> BundleNameList;
    std::vector<int32_t> BundleVersionList;
    std::vector<int32_t> BundleSizeList;

    State state() const { return state_; }
    const std::string& PatchServerAddr() const { return PatchServerAddr_; }
    int32_t loadAssetBundleIndex() const { return loadAssetBundleIndex_; }
    bool isCheatIn() const { return isCheatIn_; }
    bool isServerChoice() const { return isServerChoice_; }
    int32_t cheatTouch() const { return cheatTouch_; }

    // --- engine callbacks ---
    void OnCreate() override;
    void OnBegin() override;
    void OnFrame() override;
    void OnDestroyed() override;

    // --- start-up ---
    void Init(State s);
    void Check();
    void OnClickAccessAuthorization();
    void OnClickOKGoOn();
    void NextStep();
    void OnClickStart();
    void DisConnect();
    // The main connection went after it was made: the notice of that text, its OK quitting.
    void ConnectionLost(int32_t textIndex);
    void Quit();
    void OpenAppStore();

    // --- service status and patch step ---
    void Load(State s);
    void OnClickOKUpdate();
    void OnClickOKOpenAppStore();
    void OnClickOKExit();

    // --- developer tools ---
    bool CheatIn();
    void OnClickA();
    void OnClickB();
    void OnClickC();
    void OnClickD();
    void OnClickE();
    void OnClickF();

private:
    struct Fetched {
        bool ok = false;
        std::string body;
        std::string error;
    };

    engine::Routine StartAssetBundleLoad();
    engine::Routine CheckPatchServer();
    engine::Routine ServerInfoCheck(State s);
    engine::Routine ServiceGates(bool fromCheckPatchServer, State s);
    engine::Routine Update_Patch();
    engine::Routine LoadAssetBundles();
    engine::Routine DownloadOne(size_t index);
    engine::Routine Fetch(std::string url, std::shared_ptr<Fetched> out);
    void ShowLoadingBar(bool show);
    void UpdateDownLoadLabel();
    void RefreshTables();

    bool isServerChoice_ = false;
    int32_t cheatTouch_ = 0;
    float touchLimitTime_ = 1.0f;
    std::string PatchServerAddr_;
    // The main server the start button dialled; a failed connect offers the same again.
    std::string mainHost_;
    uint16_t mainPort_ = 0;
    void ConnectToMain();
    State state_ = State::BasicAssetBundleLoad;
    bool isCheatIn_ = false;
    int32_t loadAssetBundleIndex_ = 0;
};

}  // namespace quor
