/*
 * Turns JSON text into a Config and manages its lists of bundle names. FromJson parses the text,
 * then a Reader looks up one key per field, checks type and range, and writes the field only when
 * the value passes. An absent key leaves the field's default, and a key that no read asks for is
 * ignored. The first bad value stops all later reads, so one check at the end decides between a
 * complete Config and an error text. The list methods work on whichever list LISTASSETBUNDLENAME
 * selects, and that choice depends on basicIsAos_.
 */
#include "core/config.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

namespace quor {

namespace {

using nlohmann::json;

// One row of a table that ReadEnum searches by name and by number. An enumerator without a row is
// refused in both forms, so a new one needs a row here before a configuration can use it.
template <typename E>
struct EnumName {
    E value;
    const char* name;
};

constexpr EnumName<eNationType> kNation[] = {{eNationType::KOREA, "KOREA"}, {eNationType::GLOBAL, "GLOBAL"}};
constexpr EnumName<eServerType> kServer[] = {{eServerType::None, "None"},
                                             {eServerType::SocketServer, "SocketServer"},
                                             {eServerType::AlphaMOPIServer, "AlphaMOPIServer"},
                                             {eServerType::LiveMOPIServer, "LiveMOPIServer"}};
constexpr EnumName<eGameType> kGame[] = {{eGameType::ZyrQira2, "ZyrQira2"},
                                         {eGameType::DivazudeDevud, "DivazudeDevud"}};
constexpr EnumName<eResLoadType> kResLoad[] = {{eResLoadType::Folder, "Folder"},
                                               {eResLoadType::AssetBundle_Local, "AssetBundle_Local"},
                                               {eResLoadType::AssetBundle_Server, "AssetBundle_Server"}};
constexpr EnumName<eBundleTest> kBundleTest[] = {{eBundleTest::WindowEditor, "WindowEditor"},
                                                 {eBundleTest::AssetBundle, "AssetBundle"}};
constexpr EnumName<eStage> kStage[] = {{eStage::None, "None"},     {eStage::Stage1, "Stage1"},
                                       {eStage::Stage2, "Stage2"}, {eStage::Stage3, "Stage3"},
                                       {eStage::Stage4, "Stage4"}, {eStage::Stage5, "Stage5"}};
constexpr EnumName<eMemoryPoolLoad> kPoolLoad[] = {{eMemoryPoolLoad::None, "None"},
                                                   {eMemoryPoolLoad::DelayRelease, "DelayRelease"},
                                                   {eMemoryPoolLoad::Max, "Max"}};
constexpr EnumName<eFormulaMode> kFormula[] = {{eFormulaMode::None, "None"},
                                               {eFormulaMode::FormulaData, "FormulaData"},
                                               {eFormulaMode::FormulaString, "FormulaString"}};
constexpr EnumName<eLogLevel> kLogLevel[] = {{eLogLevel::None, "None"},
                                             {eLogLevel::Level1, "Level1"},
                                             {eLogLevel::Level2, "Level2"},
                                             {eLogLevel::Level3, "Level3"}};
constexpr EnumName<eSpecialLog> kSpecial[] = {{eSpecialLog::None, "None"},
                                              {eSpecialLog::Test, "Test"},
                                              {eSpecialLog::DamageInfo, "DamageInfo"},
                                              {eSpecialLog::AutoPlay, "AutoPlay"},
                                              {eSpecialLog::AssetBundle, "AssetBundle"}};
constexpr EnumName<eSdkBridge> kSdkBridge[] = {
    {eSdkBridge::Auto, "Auto"}, {eSdkBridge::Editor, "Editor"}, {eSdkBridge::Android, "Android"}};

// Reads the fields of one JSON object; the first problem is kept and later reads do nothing.
class Reader {
public:
    explicit Reader(const json& obj) : obj_(obj) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Nothing is converted: 1 or "true" is an error, and so is null. When Find returns nullptr,
    // here and in the other readers, the field keeps the value it had.
    void Bool(const char* key, bool& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Fail(key, "expected true or false");
        out = v->get<bool>();
    }

    void Text(const char* key, std::string& out) {
        const json* v = Find(key);
        if (!v) return;
        // Null is accepted for a text and means empty; the other readers treat null as an error.
        if (v->is_null()) {
            out.clear();
            return;
        }
        if (!v->is_string()) return Fail(key, "expected a text");
        out = v->get<std::string>();
    }

    // The field's own type sets the range, so changing that type also changes which values are
    // accepted. An int32_t field takes 2147483647 and refuses 2147483648; 5.0 is refused too,
    // because it parses as a floating-point number.
    template <typename I>
    void Int(const char* key, I& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!ReadInt(*v, out)) Fail(key, RangeText<I>());
    }

    template <typename E, size_t N>
    void Enum(const char* key, E& out, const EnumName<E> (&names)[N]) {
        const json* v = Find(key);
        if (!v) return;
        // The refused value is put in the message as JSON, so a text shows with its quotes and a
        // number without.
        if (!ReadEnum(*v, out, names)) Fail(key, "unknown value " + v->dump());
    }

    void TextList(const char* key, std::vector<std::string>& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "expected a list of texts");
        // Collected aside and moved over the field only when every element has passed, so a bad
        // element leaves the old list whole. The new list replaces the default rather than
        // extending it, and an empty array empties it.
        std::vector<std::string> list;
        for (const auto& e : *v) {
            if (!e.is_string()) return Fail(key, "expected a list of texts");
            list.push_back(e.get<std::string>());
        }
        out = std::move(list);
    }

    template <typename I>
    void IntList(const char* key, std::vector<I>& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "expected a list of numbers");
        std::vector<I> list;
        for (const auto& e : *v) {
            I value{};
            // A single element out of range or of another type rejects the whole list, and the
            // message gives the range of the element type.
            if (!ReadInt(e, value)) return Fail(key, "expected a list of " + RangeText<I>());
            list.push_back(value);
        }
        out = std::move(list);
    }

    void WorldServers(const char* key, std::vector<Config::WorldServerParam>& out) {
        const json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) return Fail(key, "expected a list of objects");
        std::vector<Config::WorldServerParam> list;
        for (const auto& e : *v) {
            if (!e.is_object()) return Fail(key, "expected a list of objects");
            // Each row gets its own Reader, so members absent from the row keep the defaults of
            // WorldServerParam. An error in a row is wrapped by the outer Fail, giving for
            // example: field "listWorldServer": field "server_port": integers from ... to ...
            Reader row(e);
            Config::WorldServerParam p;
            row.Int("string_id", p.string_id);
            row.Text("server_ip", p.server_ip);
            row.Int("server_port", p.server_port);
            if (!row.ok()) return Fail(key, row.error());
            list.push_back(std::move(p));
        }
        out = std::move(list);
    }

private:
    // Every read goes through here, which is what makes the first error final: after a failure
    // each key looks absent. The pointer leads into the parsed document and is not owned.
    const json* Find(const char* key) const {
        if (!ok()) return nullptr;
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }

    // Returns void so that readers can report and leave in one statement. The message is never
    // empty, which ok() relies on, since an empty error_ means success.
    void Fail(const char* key, const std::string& what) {
        if (error_.empty()) error_ = std::string("field \"") + key + "\": " + what;
    }

    template <typename I>
    static std::string RangeText() {
        return "integers from " + std::to_string(static_cast<long long>(std::numeric_limits<I>::min())) +
               " to " + std::to_string(static_cast<long long>(std::numeric_limits<I>::max()));
    }

    template <typename I>
    static bool ReadInt(const json& v, I& out) {
        long long value = 0;
        if (v.is_number_integer()) {
            // The parser stores non-negative integers as unsigned. 9223372036854775808 would turn
            // negative in the cast below and could pass as a wrong number, so it is refused first.
            if (v.is_number_unsigned()) {
                auto u = v.get<unsigned long long>();
                if (u > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) return false;
                value = static_cast<long long>(u);
            } else {
                value = v.get<long long>();
            }
        } else {
            return false;
        }
        if (value < static_cast<long long>(std::numeric_limits<I>::min()) ||
            value > static_cast<long long>(std::numeric_limits<I>::max()))
            return false;
        out = static_cast<I>(value);
        return true;
    }

    // A text must match a name exactly, including case: "KOREA" is found, "korea" is not. A text
    // is never read as a number, so "1" fails where 1 may match. A number must equal a value in
    // the table, so no value outside it is ever cast to the enum.
    template <typename E, size_t N>
    static bool ReadEnum(const json& v, E& out, const EnumName<E> (&names)[N]) {
        if (v.is_string()) {
            const auto& s = v.get_ref<const std::string&>();
            for (const auto& n : names)
                if (s == n.name) {
                    out = n.value;
                    return true;
                }
            return false;
        }
        int raw = 0;
        if (!ReadInt(v, raw)) return false;
        for (const auto& n : names)
            if (static_cast<int>(n.value) == raw) {
                out = n.value;
                return true;
            }
        return false;
    }

    // A reference, not a copy: the document must outlive the Reader.
    const json& obj_;
    std::string error_;
};

std::string Lower(const std::string& s) {
    std::string out = s;
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

void AddUnique(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) != list.end()) return;
    list.push_back(Lower(name));
}

}  // namespace

void Config::OnCreate() { basicIsAos_ = true; }

// Returns the list itself, so callers change it in place. With basicIsAos_ set it is
// listAssetBundleNameAOS; otherwise it is listAssetBundleName, as long as that has entries.
std::vector<std::string>& Config::LISTASSETBUNDLENAME() {
    if (basicIsAos_) return listAssetBundleNameAOS;
    if (listAssetBundleName.empty()) {
        // The fallback is remembered: names put into listAssetBundleName afterwards do not switch
        // the choice back.
        basicIsAos_ = true;
        return listAssetBundleNameAOS;
    }
    return listAssetBundleName;
}

void Config::AddAssetBundleName(const std::string& name) { AddUnique(LISTASSETBUNDLENAME(), name); }

void Config::AddAssetBundleNameNotice(const std::string& name) { AddUnique(listAssetBundleNameNotice, name); }

void Config::ClearAssetBundleName() {
    // The selected list must be cleared first. If listAssetBundleName were emptied before this
    // call, the selection would fall back to listAssetBundleNameAOS and clear that one as well.
    LISTASSETBUNDLENAME().clear();
    listAssetBundleName.clear();
    listAssetBundleNameNotice.clear();
}

// On failure returns nullopt and, if error is not null, stores the reason there. On success error
// is not written, so judge the result by the optional and not by the text.
std::optional<Config> Config::FromJson(std::string_view text, std::string* error) {
    auto setError = [&](std::string e) {
        if (error) *error = std::move(e);
        return std::nullopt;
    };
    // The last argument turns off parse exceptions; bad text gives a discarded value, tested next.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) return setError("configuration is not valid JSON");
    if (!doc.is_object()) return setError("configuration is not a JSON object");

    Config c;
    Reader r(doc);
    // The order of the reads decides only which problem is reported when several fields are bad.
    r.Enum("Nation", c.Nation, kNation);
    r.Int("AlphaVersion", c.AlphaVersion);
    r.Int("LiveVersion", c.LiveVersion);
    r.Int("GLLiveVersion", c.GLLiveVersion);
    r.Text("BuildVersion", c.BuildVersion);
    r.Bool("ConnectRealServer", c.ConnectRealServer);
    r.Text("AlphaPatchServerAddr", c.AlphaPatchServerAddr);
    r.Text("RealPatchServerAddr", c.RealPatchServerAddr);
    r.Text("GL_AlphaPatchServerAddr", c.GL_AlphaPatchServerAddr);
    r.Text("GL_RealPatchServerAddr", c.GL_RealPatchServerAddr);
    r.Enum("ConnectServer", c.ConnectServer, kServer);
    // Address and port lists are read independently, so three addresses with two ports still
    // parse.
    r.TextList("SocketAddr", c.SocketAddr);
    r.IntList("SocketPort", c.SocketPort);
    r.TextList("AlphaAddr", c.AlphaAddr);
    r.IntList("AlphaPort", c.AlphaPort);
    r.TextList("LiveAddr", c.LiveAddr);
    r.IntList("LivePort", c.LivePort);
    r.WorldServers("listWorldServer", c.listWorldServer);
    r.Text("testid", c.testid);
    r.Text("testpass", c.testpass);
    r.Bool("ConnectWorldServer", c.ConnectWorldServer);
    r.Bool("resetKey", c.resetKey);
    r.Text("keyID", c.keyID);
    r.Bool("UseSqlite", c.UseSqlite);
    r.Bool("PushLog", c.PushLog);
    r.Enum("LogLevel", c.LogLevel, kLogLevel);
    r.Enum("SpecialLog", c.SpecialLog, kSpecial);
    r.Bool("NoneServer", c.NoneServer);
    r.Bool("EquipmentButton", c.EquipmentButton);
    r.Bool("CheatButton", c.CheatButton);
    r.Bool("NeverUseMP", c.NeverUseMP);
    r.Bool("NoneAttackDelay", c.NoneAttackDelay);
    r.Bool("EnemyAILockMode", c.EnemyAILockMode);
    r.Bool("PlayerLockMode", c.PlayerLockMode);
    r.Bool("NeverDieMode", c.NeverDieMode);
    r.Bool("MissMode", c.MissMode);
    r.Int("TestAttackValue", c.TestAttackValue);
    r.Bool("CriticalHit", c.CriticalHit);
    r.Bool("SuperiorHit", c.SuperiorHit);
    r.Bool("IgnoreDefense", c.IgnoreDefense);
    r.Bool("DoubleDamageHit", c.DoubleDamageHit);
    r.Enum("FormulaMode", c.FormulaMode, kFormula);
    r.Bool("BGSound", c.BGSound);
    r.Bool("EffectSound", c.EffectSound);
    r.Enum("TestStageId", c.TestStageId, kStage);
    r.Enum("GameType", c.GameType, kGame);
    r.Bool("Push", c.Push);
    r.Bool("NightPush", c.NightPush);
    r.Enum("loadWay", c.loadWay, kPoolLoad);
    r.TextList("listLocalizeFont", c.listLocalizeFont);
    r.IntList("listLocalizeFontSize", c.listLocalizeFontSize);
    r.IntList("listLocalizeFontSpacingX", c.listLocalizeFontSpacingX);
    r.IntList("listLocalizeFontSpacingY", c.listLocalizeFontSpacingY);
    r.Enum("resLoadType", c.resLoadType, kResLoad);
    r.Enum("bundleTest", c.bundleTest, kBundleTest);
    r.Bool("applyEncryptAssetBundle_Force", c.applyEncryptAssetBundle_Force);
    // Names read here keep the case they have in the JSON; lower-casing happens only when a name
    // is added through AddUnique.
    r.TextList("listAssetBundleNameAOS", c.listAssetBundleNameAOS);
    r.TextList("listAssetBundleNameIOS", c.listAssetBundleNameIOS);
    r.TextList("listAssetBundleName", c.listAssetBundleName);
    r.TextList("listAssetBundleNameNotice", c.listAssetBundleNameNotice);
    r.Bool("testFirstAuthorization", c.testFirstAuthorization);
    r.Bool("testFirstNotice", c.testFirstNotice);
    r.Bool("testWebviewNotice", c.testWebviewNotice);
    r.Bool("testSinglePlay", c.testSinglePlay);
    r.Enum("PlatformBridge", c.PlatformBridge, kSdkBridge);
    r.Text("BrixaClientIdKR", c.BrixaClientIdKR);
    r.Text("BrixaClientSecretKR", c.BrixaClientSecretKR);
    r.Text("BrixaClientIdGlobal", c.BrixaClientIdGlobal);
    r.Text("BrixaClientSecretGlobal", c.BrixaClientSecretGlobal);
    r.Text("BrixaSampleClientId", c.BrixaSampleClientId);
    r.Text("BrixaSampleClientSecret", c.BrixaSampleClientSecret);
    r.Text("BrixaSampleLeaderboardId", c.BrixaSampleLeaderboardId);
    r.Text("BrixaSampleAchievementId1", c.BrixaSampleAchievementId1);
    r.Text("BrixaSampleAchievementId2", c.BrixaSampleAchievementId2);
    r.Text("BrixaSampleGameCenterLeaderboardId", c.BrixaSampleGameCenterLeaderboardId);
    r.Text("BrixaSampleGameCenterAchievementId", c.BrixaSampleGameCenterAchievementId);
    // One check covers all the reads above, because the Reader keeps its first error. A partly
    // filled Config is dropped here and never reaches the caller.
    if (!r.ok()) return setError(r.error());
    return c;
}

}  // namespace quor
