/*
 * Plays the part of a native SDK plug-in inside the process: a call is recorded, checked against a
 * table of signatures and answered from a small amount of account, push and partner state.
 * CallStatic picks a script for the call, then Run changes the state and builds the answer, which
 * SendJson and Send queue as text. OnInput later hands the due answers to the receiver object as
 * messages. A script can fail a call before Run touches anything, or reshape, delay or drop the
 * answer after Run has changed the state.
 */
#include "engine/native_plugin.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/object.h"
#include "engine/world.h"

namespace engine {

namespace {

using nlohmann::json;

// Result codes of the plug-in's own answers.
constexpr int32_t kOk = 1;
constexpr int32_t kInvalidPartner = 90002;
constexpr int32_t kConfigFailed = 100101;
constexpr int32_t kParameterError = 100108;
constexpr int32_t kNotInitialized = 100109;
constexpr int32_t kNoLogin = 100110;
constexpr int32_t kNoAutoLogin = 100204;
constexpr int32_t kPushNotExist = 100505;

// One callable overload. Entries may share a name when their signatures differ: showCoupon with
// "i" and with "is" are separate entries, each with its own receive message.
struct Method {
    const char* name;
    const char* signature;  // s text (may be missing), i int32, j int64, z bool, f float
    const char* receive;    // the receiving message, nullptr for a method that sends none
};

// Every method of the class. A method that answers names its receive method.
constexpr Method kMethods[] = {
    {"initialize", "s", "ReceivedCallBackInitialize"},
    {"registDevice", "", "ReceivedCallBackRegistDevice"},
    {"deleteDevice", "", "ReceivedCallBackDeleteDevice"},
    {"registTag", "s", "ReceivedCallBackRegistTag"},
    {"deleteTag", "s", "ReceivedCallBackDeleteTag"},
    {"setPushNotification", "zzzz", "ReceivedCallBackSetPushNotification"},
    {"updatePushNotification", "s", "ReceivedCallBackUpdatePushNotification"},
    {"getPushNotification", "s", "ReceivedCallBackGetPushNotification"},
    {"setLocalPushNotification", "sssis", "ReceivedCallBackSetLocalPushNotification"},
    {"cancelLocalPushNotification", "s", "ReceivedCallBackCancelLocalPushNotification"},
    {"localPushIDList", "", "ReceivedCallBackLocalPushIDList"},
    {"persistLogin", "", "ReceivedCallBackPersistLogin"},
    {"login", "s", "ReceivedCallBackLogin"},
    {"logout", "i", "ReceivedCallBackLogout"},
    {"logoutType", "is", "ReceivedCallBackLogoutType"},
    {"getAccountInfo", "i", "ReceivedCallBackGetAccountInfo"},
    {"disconnect", "i", "ReceivedCallBackDisconnect"},
    {"changePartner", "s", "ReceivedCallBackChangePartner"},
    {"addPartner", "s", "ReceivedCallBackAddPartner"},
    {"overwritePartner", "", "ReceivedCallBackOverwritePartner"},
    {"loadPartner", "i", "ReceivedCallBackLoadPartner"},
    {"cancelPartner", "", "ReceivedCallBackCancelPartner"},
    {"showCoupon", "i", "ReceivedCallBackShowCoupon"},
    {"showCoupon", "is", "ReceivedCallBackShowCouponProperty"},
    {"showNotice", "", "ReceivedCallBackShowNotice"},
    {"showNoticeWithResult", "", "ReceivedCallBackShowNotice"},
    {"showEventWithOpenOptions", "zz", "ReceivedCallBackShowEvent"},
    {"showEventWithOpenOptionsWithResult", "zz", "ReceivedCallBackShowEvent"},
    {"showCS", "", "ReceivedCallBackShowCS"},
    {"showCSWithResult", "", "ReceivedCallBackShowCS"},
    {"showFAQ", "", "ReceivedCallBackShowFAQ"},
    {"showFAQWithResult", "", "ReceivedCallBackShowFAQ"},
    {"showBanner", "", "ReceivedCallBackShowBanner"},
    {"showBannerWithResult", "", "ReceivedCallBackShowBanner"},
    {"showPostBox", "", "ReceivedCallBackShowPostBox"},
    {"showPostBoxWithResult", "", "ReceivedCallBackShowPostBox"},
    {"showCommunity", "s", "ReceivedCallBackShowCommunity"},
    {"showOverlayCommunity", "s", "ReceivedCallBackShowOverlayCommunity"},
    {"showWebView", "ss", "ReceivedCallBackShowWebView"},
    {"registerDeepLinkHandler", "", "ReceivedCallBackDeepLink"},
    {"checkMaintenance", "", "ReceivedCallBackCheckMaintenance"},
    {"getPolicyUrl", "s", nullptr},
    {"writeGameLog", "sss", nullptr},
    {"uploadBinary", "ss", "ReceivedCallBackUploadBinary"},
    {"getSDKVersion", "", nullptr},
    {"getAppVersion", "", nullptr},
    {"getOSType", "", nullptr},
    {"getOSVersion", "", nullptr},
    {"getUUID", "", nullptr},
    {"getADID", "", nullptr},
    {"getCountryCode", "", nullptr},
    {"getLanguageCode", "", nullptr},
    {"getTimezone", "", nullptr},
    {"getLocalTime", "", nullptr},
    {"getClientIP", "", nullptr},
    {"getDeviceToken", "", nullptr},
    {"getLastLoginProvider", "", nullptr},
    {"getModelName", "", nullptr},
    {"connectPlayGameService", "", "ReceivedCallBackConnectPlayGameService"},
    {"disconnectPlayGameService", "", "ReceivedCallBackDisconnectPlayGameService"},
    {"isConnectedPlayGameService", "", nullptr},
    {"getPlayGameService", "", nullptr},
    {"displayLeaderboard", "s", nullptr},
    {"displayAchievements", "", nullptr},
    {"unlockAchievement", "s", nullptr},
    {"incrementAchievement", "si", nullptr},
    {"submitLeaderboardScore", "sj", nullptr},
    {"loadAchievements", "", "ReceivedCallBackLoadAchievements"},
};

// Partner codes and the login names the plug-in reports them by.
constexpr std::pair<const char*, const char*> kPartners[] = {
    {"PTN000", "TOLVAR_CBT"},
    {"PTN001", "TOLVAR"},
    {"PTN002", "FACEBOOK"},
    {"PTN003", "NAVER"},
    {"PTN004", "GOOGLE"},
    {"PTN005", "TWITTER"},
    {"PTN006", "KAKAO"},
    {"PTN007", "GUEST"},
    {"PTN008", "TOLVAR_GLOBAL"},
    {"PTN009", "APPLEGAMECENTER"},
    {"PTN010", "GOOGLE_PLAY_GAME_SERVICES"},
    {"PTN011", "LINE"},
    {"PTN012", "TOLVAR_JP"},
    {"PTN013", "NINTENDO_DEV"},
    {"PTN014", "NINTENDO"},
    {"PTN015", "APPLE"},
};

// Doubles as the validity check for partner codes, nullptr meaning unknown. The comparison is
// exact: "PTN004" gives "GOOGLE", "ptn004" gives nullptr.
const char* LoginNameOf(const std::string& partner) {
    for (const auto& p : kPartners)
        if (partner == p.first) return p.second;
    return nullptr;
}

// The argument count has to agree first, then each argument's type, with no conversion between
// integer widths. "sj" accepts a text and an int64_t but refuses a text and an int32_t.
bool Matches(const char* signature, const NativeArgs& args) {
    const std::string_view sig(signature);
    if (sig.size() != args.size()) return false;
    for (std::size_t i = 0; i < sig.size(); ++i) {
        const NativeValue& a = args[i];
        switch (sig[i]) {
            case 's':
                // A missing text is a legal argument here; whether it is an error is decided by
                // the method's branch in Run.
                if (!std::holds_alternative<std::string>(a) && !std::holds_alternative<std::monostate>(a))
                    return false;
                break;
            case 'i':
                if (!std::holds_alternative<int32_t>(a)) return false;
                break;
            case 'j':
                if (!std::holds_alternative<int64_t>(a)) return false;
                break;
            case 'z':
                if (!std::holds_alternative<bool>(a)) return false;
                break;
            case 'f':
                if (!std::holds_alternative<float>(a)) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

// The pointer refers into args and lives no longer than they do. nullptr stands for a missing text
// as well as for an index past the end.
const std::string* TextArg(const NativeArgs& args, std::size_t i) {
    if (i >= args.size()) return nullptr;
    return std::get_if<std::string>(&args[i]);
}

// Only a value stored as exactly T is read; another type gives the fallback, just like an index
// past the end.
template <class T>
T ValueArg(const NativeArgs& args, std::size_t i, T fallback = {}) {
    if (i >= args.size()) return fallback;
    if (const T* v = std::get_if<T>(&args[i])) return *v;
    return fallback;
}

// The flat envelope with the result at the top level. The local push answers use it directly and
// put PushID beside ResultCode.
json Head(int32_t code = kOk, std::string description = "") {
    json j = json::object();
    j["ResultCode"] = code;
    j["ErrorDescription"] = std::move(description);
    return j;
}

// Common success body for Response; callers add their own fields to the returned copy before
// wrapping it with Reply.
json Memo(int32_t return_code = 1) {
    json r = json::object();
    r["return_code"] = return_code;
    r["memo"] = "memo ok";
    return r;
}

// Nests the body under Response while the code stays at the top level. Error answers pass an empty
// object, so Response is present in them too.
json Reply(json response, int32_t code = kOk, std::string description = "") {
    json j = Head(code, std::move(description));
    j["Response"] = std::move(response);
    return j;
}

}  // namespace

// Takes over the class name if another instance already holds it, since registration repoints an
// existing entry.
NativePlugin::NativePlugin(World& world) : WorldSystem(world) {
    NativeRuntime::RegisterClass(kClassName, this);
}

// The table keeps a raw pointer, so the entry must go with the object or a later lookup would
// return a dangling one.
NativePlugin::~NativePlugin() { NativeRuntime::UnregisterClass(this); }

// Replaces an earlier lasting script for the method and applies to its calls until replaced or
// cleared, except where a queued one-time script comes first.
void NativePlugin::SetScript(std::string method, Script script) {
    lasting_[std::move(method)] = std::move(script);
}

// Scripts queue up per method and are used in order. With two queued for "login", the next two
// valid login calls take one each and the third falls back to the lasting script.
void NativePlugin::ScriptOnce(std::string method, Script script) {
    once_[std::move(method)].push_back(std::move(script));
}

// Only later calls are affected: answers already pending keep the text and the due frame they were
// given when queued.
void NativePlugin::ClearScripts() {
    lasting_.clear();
    once_.clear();
}

// Returns copies in call order, so the result stays valid when old records are dropped from
// calls_.
std::vector<NativePlugin::Call> NativePlugin::CallsOf(std::string_view method) const {
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

// Counts the records still kept, so it is no longer a lifetime total once calls_ has reached
// kMaxRecords and drops its oldest entries.
int NativePlugin::CallCount(std::string_view method) const {
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}

// Taking a one-time script consumes it, so this must run once per call. With no script at all the
// default one leaves the answer as Run made it.
NativePlugin::Script NativePlugin::ScriptFor(const std::string& method) {
    // The map entry stays behind after its last script is taken, so the queue has to be tested for
    // being empty before front() is used.
    if (auto it = once_.find(method); it != once_.end() && !it->second.empty()) {
        Script s = std::move(it->second.front());
        it->second.pop_front();
        return s;
    }
    if (auto it = lasting_.find(method); it != lasting_.end()) return it->second;
    return {};
}

// The call is recorded before it is checked, so refused calls show up in the records too. The
// script is chosen only after an overload is found, so a call with a wrong name or wrong arguments
// does not use up a queued one.
Expected<NativeValue> NativePlugin::CallStatic(std::string_view method_name, const NativeArgs& args) {
    const std::string method(method_name);
    if (calls_.size() >= kMaxRecords) calls_.erase(calls_.begin());
    calls_.push_back(Call{method, args, frames_});

    const Method* found = nullptr;
    bool known_name = false;
    for (const Method& m : kMethods) {
        if (method != m.name) continue;
        // Set before the arguments are compared, so the error can tell wrong arguments from an
        // unknown method. The loop goes on after a mismatch because a later entry may be another
        // overload.
        known_name = true;
        if (Matches(m.signature, args)) {
            found = &m;
            break;
        }
    }
    if (!found) {
        std::string described;
        // The message shows the call as it was made: "showCoupon" with the text a and the integer
        // 5 is reported as no method showCoupon("a", 5).
        for (const NativeValue& a : args)
            described += (described.empty() ? "" : ", ") + DescribeNativeValue(a);
        return Expected<NativeValue>::Fail(
            known_name ? fmt::format("no method {}({}) of {}", method, described, kClassName)
                       : fmt::format("no static method {} in {}", method, kClassName));
    }

    const Script script = ScriptFor(method);
    // Returns before Run, so a scripted failure changes no state and queues no answer.
    if (script.fail) return Expected<NativeValue>::Fail(*script.fail);
    Expected<NativeValue> result = Run(method, args, script);
    // The scripted value replaces only what the caller gets back; the state changes and any answer
    // queued by Run remain.
    if (result.ok() && script.returns) return *script.returns;
    return result;
}

// Silence is applied here, after Run has done its work, so a silent login still logs in. The raw
// text is also put in last and therefore wins over the JSON edits made in SendJson.
void NativePlugin::Send(std::string receive, std::string text, const Script& script) {
    if (script.silent) return;
    if (script.raw_answer) text = *script.raw_answer;
    // Due on a later frame than the one of the call, whenever in that frame the call was made.
    const auto due =
        static_cast<int64_t>(world().clock().FrameCount()) + 1 + std::max(0, script.delay_frames);
    // A call in frame 10 without delay is due in frame 11, and with delay_frames 3 in frame 14. A
    // negative delay counts as zero.
    pending_.push_back(Pending{due, Answer{std::move(receive), std::move(text)}});
}

// The script's edits go from specific to general: result code, description, return code, then the
// patch, which can therefore override the others.
void NativePlugin::SendJson(std::string receive, json answer, const Script& script) {
    if (script.result_code) answer["ResultCode"] = *script.result_code;
    if (script.error_description) answer["ErrorDescription"] = *script.error_description;
    if (script.return_code) {
        // The local push answers have no Response, so an object is created to hold the return
        // code. A Response that is not an object is replaced.
        if (!answer.contains("Response") || !answer["Response"].is_object())
            answer["Response"] = json::object();
        answer["Response"]["return_code"] = *script.return_code;
    }
    // Merge patch rules apply: a null removes a key, nested objects are merged and arrays are
    // replaced whole. Patching with {"Response": {"memo": null}} drops memo and keeps the other
    // fields.
    if (script.patch) answer.merge_patch(*script.patch);
    // The answer becomes text now, so state changes made before delivery do not alter it.
    Send(std::move(receive), answer.dump(), script);
}

// Reads the account number and token as they stand, so a login has to set both before calling
// this. Without third-party data the token is left out as well, which is the form getAccountInfo
// answers with.
json NativePlugin::LoginAnswer(bool with_third_party) const {
    json r = json::object();
    r["return_code"] = 1;
    r["pin_id"] = "482913";
    r["game_account_no"] = game_account_no_;
    r["user_type"] = "UST001";
    r["auth_block"] = false;
    r["memo"] = "memo ok";
    if (!with_third_party) return Reply(std::move(r));
    r["login_token"] = login_token_;
    r["thirdparty_user_info"] = {
        {"user_id", "383"}, {"email", "player@example.invalid"}, {"display_name", "player"}};
    json j = Reply(std::move(r));
    // The user id and email appear both inside Response and at the top level, so a change to one
    // place needs the same change in the other.
    j["thirdpartyUserId"] = "383";
    j["thirdpartyEmail"] = "player@example.invalid";
    return j;
}

// Branches are tried in order and the matching one returns. Answering methods queue their message
// and return an empty value; getters return theirs directly. A refused precondition is still a
// successful call here, with the error carried only by ResultCode in the queued answer. Expects a
// method and arguments that CallStatic has already matched.
Expected<NativeValue> NativePlugin::Run(const std::string& m, const NativeArgs& args, const Script& s) {
    // The arguments are matched again because the name alone does not settle the message:
    // showCoupon with only an integer answers to ReceivedCallBackShowCoupon, with an added text to
    // ReceivedCallBackShowCouponProperty.
    auto receive = [&]() -> std::string {
        for (const Method& e : kMethods)
            if (m == e.name && Matches(e.signature, args)) return e.receive ? e.receive : "";
        return "";
    };
    const std::string to = receive();
    // These guards return true when the caller has to stop, with the error answer already queued.
    // Chain them so that the first true one ends the evaluation; otherwise one call could queue
    // several answers.
    auto needs_init = [&]() {
        if (initialized_) return false;
        SendJson(to, Reply(json::object(), kNotInitialized, "SDK is not initialized"), s);
        return true;
    };
    auto needs_login = [&]() {
        // Account number 0 is the mark for being logged out.
        if (game_account_no_ != 0) return false;
        SendJson(to, Reply(json::object(), kNoLogin, "not logged in"), s);
        return true;
    };
    auto needs_text = [&](std::size_t i) {
        const std::string* t = TextArg(args, i);
        // An empty text is refused like a missing one. Once this returns false, the argument can
        // be dereferenced.
        if (t && !t->empty()) return false;
        SendJson(to, Reply(json::object(), kParameterError, "parameter error"), s);
        return true;
    };

    // --- initialisation and push ---
    if (m == "initialize") {
        const std::string* text = TextArg(args, 0);
        // Parsing with exceptions turned off gives a discarded value for malformed text. That is
        // not an object, so it takes the same error path as a missing text or a JSON array. A
        // failed call leaves an earlier initialisation in force.
        json config = text ? json::parse(*text, nullptr, false) : json();
        if (!config.is_object()) {
            SendJson(to, Reply(json::object(), kConfigFailed, "invalid configuration"), s);
        } else {
            initialized_ = true;
            json r = json::object();
            r["return_code"] = 1;
            r["memo"] = "success";
            SendJson(to, Reply(std::move(r)), s);
        }
        return NativeValue{};
    }
    if (m == "registDevice" || m == "deleteDevice") {
        if (!needs_init()) SendJson(to, Reply(Memo()), s);
        return NativeValue{};
    }
    if (m == "registTag" || m == "deleteTag" || m == "updatePushNotification") {
        if (!needs_init() && !needs_text(0)) SendJson(to, Reply(Memo()), s);
        return NativeValue{};
    }
    if (m == "setPushNotification") {
        if (!needs_init()) {
            // Of the four flags only the first and third are stored, and getPushNotification
            // reports these two back.
            push_allow_ = ValueArg<bool>(args, 0);
            night_push_allow_ = ValueArg<bool>(args, 2);
            SendJson(to, Reply(Memo()), s);
        }
        return NativeValue{};
    }
    if (m == "getPushNotification") {
        if (!needs_init() && !needs_text(0)) {
            json r = Memo();
            r["push_allow"] = push_allow_;
            r["night_push_allow"] = night_push_allow_;
            SendJson(to, Reply(std::move(r)), s);
        }
        return NativeValue{};
    }
    if (m == "setLocalPushNotification") {
        // Local pushes work without initialisation; only the id is required, and the other
        // arguments do not affect the answer.
        if (!needs_text(0)) {
            const std::string id = *TextArg(args, 0);
            // Setting an id again keeps a single entry but is still answered as a success, so one
            // cancel is enough to remove it.
            if (std::find(local_pushes_.begin(), local_pushes_.end(), id) == local_pushes_.end())
                local_pushes_.push_back(id);
            json j = Head();
            j["PushID"] = id;
            SendJson(to, std::move(j), s);
        }
        return NativeValue{};
    }
    if (m == "cancelLocalPushNotification") {
        const std::string* id = TextArg(args, 0);
        // A missing id is treated as one that was not found, which gives the error code and a null
        // PushID.
        auto it = id ? std::find(local_pushes_.begin(), local_pushes_.end(), *id) : local_pushes_.end();
        json j = Head();
        if (it == local_pushes_.end()) {
            // Replaces the whole header, so PushID has to be added after this choice.
            j = Head(kPushNotExist, "There is no push id.");
        } else {
            local_pushes_.erase(it);
        }
        j["PushID"] = id ? json(*id) : json();
        SendJson(to, std::move(j), s);
        return NativeValue{};
    }
    if (m == "localPushIDList") {
        json r = json::object();
        r["return_code"] = 1;
        r["push_ids"] = local_pushes_;
        SendJson(to, Reply(std::move(r)), s);
        return NativeValue{};
    }

    // --- account ---
    if (m == "persistLogin") {
        if (needs_init()) return NativeValue{};
        // Succeeds only while this object still holds an account. It repeats the current token and
        // does not issue a new one.
        if (game_account_no_ == 0)
            SendJson(to, Reply(json::object(), kNoAutoLogin, "no saved login"), s);
        else
            SendJson(to, LoginAnswer(true), s);
        return NativeValue{};
    }
    if (m == "login" || m == "changePartner") {
        if (needs_init()) return NativeValue{};
        const std::string* code = TextArg(args, 0);
        const char* name = code ? LoginNameOf(*code) : nullptr;
        if (!name) {
            SendJson(to, Reply(json::object(), kInvalidPartner, "invalid partner"), s);
            return NativeValue{};
        }
        // Comes after the partner check, so an unknown code sent while logged out is answered with
        // the invalid partner code and not with the missing login.
        if (m == "changePartner" && needs_login()) return NativeValue{};
        login_provider_ = name;
        // The number is assigned only when there is none, so logging in again or changing the
        // partner keeps the account and renews just the provider and the token.
        if (game_account_no_ == 0) game_account_no_ = 12345;
        // The counter goes up before it is formatted: from 4, the next token starts with lt-0005.
        // Logging out does not reset it, so a new login does not repeat the previous token.
        login_token_ = fmt::format("lt-{:04d}-9f2c7e1a5b3d", ++login_serial_);
        SendJson(to, LoginAnswer(true), s);
        return NativeValue{};
    }
    if (m == "logout" || m == "logoutType" || m == "disconnect") {
        if (needs_init() || needs_login()) return NativeValue{};
        // Has to precede the search below, which dereferences the second argument without testing
        // it.
        if (m == "logoutType" && !(TextArg(args, 1) && LoginNameOf(*TextArg(args, 1)))) {
            SendJson(to, Reply(json::object(), kInvalidPartner, "invalid partner"), s);
            return NativeValue{};
        }
        // Logging out of a linked partner unlinks it; any other logout ends the login.
        if (m == "logoutType") {
            // Removes one matching entry and leaves the login alone. With PTN002 linked once,
            // logoutType for it unlinks it; the same call again finds no link and ends the login.
            auto it = std::find(partners_.begin(), partners_.end(), *TextArg(args, 1));
            if (it != partners_.end()) {
                partners_.erase(it);
                SendJson(to, Reply(Memo()), s);
                return NativeValue{};
            }
        }
        // The account, provider, token and linked partners are cleared together, so nothing of the
        // old login shows up in the next one. Initialisation and push settings stay.
        game_account_no_ = 0;
        login_provider_.clear();
        login_token_.clear();
        partners_.clear();
        SendJson(to, Reply(Memo()), s);
        return NativeValue{};
    }
    if (m == "getAccountInfo") {
        if (!needs_init() && !needs_login()) SendJson(to, LoginAnswer(false), s);
        return NativeValue{};
    }
    if (m == "addPartner") {
        if (needs_init() || needs_login()) return NativeValue{};
        const std::string* code = TextArg(args, 0);
        if (!(code && LoginNameOf(*code))) {
            SendJson(to, Reply(json::object(), kInvalidPartner, "invalid partner"), s);
            return NativeValue{};
        }
        // The code is stored and not the login name, because logoutType searches this list by
        // code.
        partners_.push_back(*code);
        json r = Memo();
        r["game_account_no"] = game_account_no_;
        SendJson(to, Reply(std::move(r)), s);
        return NativeValue{};
    }
    if (m == "overwritePartner" || m == "loadPartner" || m == "cancelPartner") {
        // These three only answer; neither the linked partners nor the account change.
        if (!needs_init() && !needs_login()) {
            json r = Memo();
            if (m != "cancelPartner") r["game_account_no"] = game_account_no_;
            SendJson(to, Reply(std::move(r)), s);
        }
        return NativeValue{};
    }

    // --- contents ---
    if (m == "showCoupon") {
        json r = json::object();
        r["gameAccountNo"] = game_account_no_;
        // The caller's first argument comes back as the nonce, so showCoupon with 7 is answered
        // with nonce 7. No login is required, and the account number is 0 while logged out.
        r["nonce"] = ValueArg<int32_t>(args, 0);
        r["result"] = "ok";
        json j = Reply(std::move(r));
        j["closed"] = false;
        SendJson(to, std::move(j), s);
        return NativeValue{};
    }
    // Catches the remaining methods by prefix. showCoupon has an answer of its own and must stay
    // above this branch, or it would be taken here.
    if (m.rfind("show", 0) == 0) {
        // The suffix has ten characters, and the size test keeps the unsigned subtraction from
        // wrapping for short names such as showCS. For showCSWithResult the comparison starts at
        // index 6.
        const bool with_result = m.size() > 10 && m.compare(m.size() - 10, 10, "WithResult") == 0;
        const bool always_result = m == "showCommunity" || m == "showOverlayCommunity" || m == "showWebView";
        // The plain variants send an empty text under the same receive message. That bypasses
        // SendJson, so of a script's answer settings only silence, raw text and delay affect them.
        if (with_result || always_result)
            SendJson(to, Reply(json{{"return_code", 1}}), s);
        else
            Send(to, "", s);
        return NativeValue{};
    }
    if (m == "registerDeepLinkHandler") {
        // This answer is sent without the usual envelope: it has no ResultCode or Response unless
        // a script adds them.
        json j = json::object();
        j["target_game_account_no"] = 0;
        j["path"] = "";
        SendJson(to, std::move(j), s);
        return NativeValue{};
    }
    if (m == "checkMaintenance") {
        json r = Memo();
        r["is_open"] = true;
        r["message"] = "";
        SendJson(to, Reply(std::move(r)), s);
        return NativeValue{};
    }
    if (m == "getPolicyUrl") {
        const std::string* lang = TextArg(args, 0);
        // A missing and an empty language both fall back to English.
        const std::string l = lang && !lang->empty() ? *lang : "en";
        json j = json::object();
        j["servicePolicy"] = "https://policy.example.invalid/service?lang=" + l;
        j["privacyPolicy"] = "https://policy.example.invalid/privacy?lang=" + l;
        return NativeValue{j.dump()};
    }
    if (m == "uploadBinary") {
        json r = Memo();
        r["url"] = "https://upload.example.invalid/file";
        // A missing name is answered as a JSON null, so the key is present either way.
        r["name"] = TextArg(args, 0) ? json(*TextArg(args, 0)) : json();
        SendJson(to, Reply(std::move(r)), s);
        return NativeValue{};
    }
    if (m == "writeGameLog") return NativeValue{};

    // --- device ---
    if (m == "getSDKVersion") return NativeValue{std::string("3.2.1")};
    // The explicit std::string matters in these getters: under older variant conversion rules a
    // bare literal would choose the bool alternative.
    if (m == "getAppVersion") return NativeValue{std::string("1.0.0")};
    if (m == "getOSType") return NativeValue{std::string("Android")};
    if (m == "getOSVersion") return NativeValue{std::string("13")};
    if (m == "getUUID") return NativeValue{std::string("5f0c2a9e7b1d4c3a8e6f0a1b2c3d4e5f")};
    if (m == "getADID") return NativeValue{std::string("00000000-0000-0000-0000-000000000000")};
    if (m == "getCountryCode") return NativeValue{std::string("kr")};
    if (m == "getLanguageCode") return NativeValue{std::string("ko")};
    if (m == "getTimezone") return NativeValue{std::string("+0900")};
    if (m == "getLocalTime") return NativeValue{std::string("2026-01-01 09:00:00")};
    if (m == "getClientIP") return NativeValue{std::string("127.0.0.1")};
    if (m == "getDeviceToken") return NativeValue{std::string("device-push-token-0001")};
    // Without a login the answer is the four-letter text NULL, not a missing value, so callers
    // have to compare the text.
    if (m == "getLastLoginProvider")
        return NativeValue{login_provider_.empty() ? std::string("NULL") : login_provider_};
    if (m == "getModelName") return NativeValue{std::string("Headless Device")};

    // --- play-game services ---
    if (m == "connectPlayGameService" || m == "disconnectPlayGameService") {
        // The comparison gives the new state directly: true for connecting, false for
        // disconnecting. Neither needs initialisation or a login.
        pgs_connected_ = m == "connectPlayGameService";
        SendJson(to, Reply(Memo()), s);
        return NativeValue{};
    }
    if (m == "isConnectedPlayGameService") return NativeValue{pgs_connected_};
    // The same flag as above, but as an int32_t: the two getters differ in the variant alternative
    // they return.
    if (m == "getPlayGameService") return NativeValue{int32_t{pgs_connected_ ? 1 : 0}};
    if (m == "loadAchievements") {
        json r = json::object();
        r["return_code"] = 1;
        // An explicit array makes the empty list appear as [] and not as null.
        r["achievements"] = json::array();
        SendJson(to, Reply(std::move(r)), s);
        return NativeValue{};
    }
    // displayLeaderboard, displayAchievements, unlockAchievement, incrementAchievement,
    // submitLeaderboardScore: shown or sent by the device, nothing comes back.
    return NativeValue{};
}

// Works in two passes because a message handler may call the plug-in again and add to pending_,
// which could invalidate an iterator held across the delivery. An answer queued that way is due in
// a later frame and waits for its turn.
void NativePlugin::OnInput() {
    // Counts the runs of this method and is what call records are stamped with; due frames are
    // measured on the world's clock instead.
    ++frames_;
    const auto now = static_cast<int64_t>(world().clock().FrameCount());
    std::vector<Answer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Compares with "at or before", so an answer still goes out if its exact frame was passed
        // over.
        if (it->due_frame <= now) {
            due.push_back(std::move(it->answer));
            // Answers due in the same pass keep the order of their calls. A delayed answer can
            // still be overtaken by one from a later call.
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Answer& a : due) {
        if (answers_.size() >= kMaxRecords) answers_.erase(answers_.begin());
        // Looked up again for each answer, since handling the previous message may have changed
        // which objects exist.
        Object* host = world().Find(receiver_);
        if (host) {
            a.delivered = true;
            // Recorded before the message is sent, so the handler already finds its own answer
            // among the records. A copy is stored because the text is still needed for the
            // message.
            answers_.push_back(a);
            host->SendMessage(a.receive_method, MessageArg(a.text));
        } else {
            // Without a receiver the answer is recorded without being marked as delivered, and it
            // is not tried again.
            answers_.push_back(std::move(a));
        }
    }
}

}  // namespace engine
