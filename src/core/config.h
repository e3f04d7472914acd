#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_types.h"

namespace quor {

// The configuration asset "System/Config": read once at start, consulted everywhere after.
// Member defaults are those of a freshly created asset; the JSON form names every field as here.
class Config {
public:
    struct WorldServerParam {
        int32_t string_id = 0;
        std::string server_ip;
        uint16_t server_port = 0;
        WorldServerParam Clone() const { return *this; }
    };

    eNationType Nation = eNationType::KOREA;
    int32_t AlphaVersion = 0;
    int32_t LiveVersion = 0;
    int32_t GLLiveVersion = 0;
    std::string BuildVersion;
    bool ConnectRealServer = false;
    std::string AlphaPatchServerAddr;
    std::string RealPatchServerAddr;
    std::string GL_AlphaPatchServerAddr;
    std::string GL_RealPatchServerAddr;
    eServerType ConnectServer = eServerType::None;
    std::vector<std::string> SocketAddr;
    std::vector<uint16_t> SocketPort;
    std::vector<std::string> AlphaAddr;
    std::vector<uint16_t> AlphaPort;
    std::vector<std::string> LiveAddr;
    std::vector<uint16_t> LivePort;
    std::vector<WorldServerParam> listWorldServer;
    std::string testid;
    std::string testpass;
    bool ConnectWorldServer = false;
    bool resetKey = false;
    std::string keyID;
    bool UseSqlite = false;
    bool PushLog = false;
    eLogLevel LogLevel = eLogLevel::Level1;
    eSpecialLog SpecialLog = eSpecialLog::None;
    bool NoneServer = false;
    bool EquipmentButton = false;
    bool CheatButton = false;
    bool NeverUseMP = false;
    bool NoneAttackDelay = true;
    bool EnemyAILockMode = false;
    bool PlayerLockMode = false;
    bool NeverDieMode = false;
    bool MissMode = false;
    int32_t TestAttackValue = 5;
    bool CriticalHit = false;
    bool SuperiorHit = false;
    bool IgnoreDefense = false;
    bool DoubleDamageHit = false;
    eFormulaMode FormulaMode = eFormulaMode::FormulaData;
    bool BGSound = true;
    bool EffectSound = true;
    eStage TestStageId = eStage::None;
    eGameType GameType = eGameType::DivazudeDevud;
    bool Push = true;
    bool NightPush = true;
    eMemoryPoolLoad loadWay = eMemoryPoolLoad::None;
    // Font asset names, indexed by language.
    std::vector<std::string> listLocalizeFont;
    std::vector<int32_t> listLocalizeFontSize;
    std::vector<int32_t> listLocalizeFontSpacingX;
    std::vector<int32_t> listLocalizeFontSpacingY;
    eResLoadType resLoadType = eResLoadType::Folder;
    eBundleTest bundleTest = eBundleTest::WindowEditor;
    bool applyEncryptAssetBundle_Force = false;
    std::vector<std::string> listAssetBundleNameAOS;
    std::vector<std::string> listAssetBundleNameIOS;
    std::vector<std::string> listAssetBundleName;
    std::vector<std::string> listAssetBundleNameNotice;
    bool testFirstAuthorization = false;
    bool testFirstNotice = false;
    bool testWebviewNotice = false;
    bool testSinglePlay = false;
    // The platform SDK: the bridge, and the credentials the platform operator issued for each
    // region and for the SDK's sample application. Credentials are settings: never logged.
    eSdkBridge PlatformBridge = eSdkBridge::Auto;
    std::string BrixaClientIdKR;
    std::string BrixaClientSecretKR;
    std::string BrixaClientIdGlobal;
    std::string BrixaClientSecretGlobal;
    std::string BrixaSampleClientId;
    std::string BrixaSampleClientSecret;
    // Store listing ids used by the SDK's sample pages.
    std::string BrixaSampleLeaderboardId;
    std::string BrixaSampleAchievementId1;
    std::string BrixaSampleAchievementId2;
    std::string BrixaSampleGameCenterLeaderboardId;
    std::string BrixaSampleGameCenterAchievementId;

    // Run when the asset is loaded: the basic bundle list in use becomes the Android list
    // (the same list, not a copy).
    void OnCreate();

    // The basic bundle list in use; when it is empty the Android list takes its place first.
    std::vector<std::string>& LISTASSETBUNDLENAME();

    void AddAssetBundleName(const std::string& name);
    void AddAssetBundleNameNotice(const std::string& name);
    void ClearAssetBundleName();

    // Parses the JSON form. Absent fields keep their defaults; a field of the wrong type or an
    // unknown enumeration value is an error naming the field. Never throws.
    static std::optional<Config> FromJson(std::string_view text, std::string* error = nullptr);

private:
    // True once listAssetBundleName stands for listAssetBundleNameAOS.
    bool basicIsAos_ = false;
};

}  // namespace quor
