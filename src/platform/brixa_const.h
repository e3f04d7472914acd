/*
 * Fixes the numbers and strings that the game and the platform SDK have to agree on. The
 * enumerations carry explicit values because they are converted to or from plain integers: a login
 * provider's value indexes the provider table behind BrixaConstExtension, and a play-game-service
 * state is parsed from an int. The two structs hold static constants, so using them takes no
 * instance.
 */
#pragma once

// The platform SDK's vocabulary: login providers, play-game-service states, leaderboard scopes,
// and the configuration keys and values.

#include <cstdint>

namespace quor {

// The values run without a gap from 0 to 16, since each one indexes a 17-entry table. A new
// provider takes 17 and needs a table entry at that position, otherwise ToPartnerId fails for it.
// Partner codes do not follow the values throughout: TOLVAR_CBT is 9, but its code is PTN000.
enum class LoginProviderType : uint32_t {
    NONE = 0,
    TOLVAR = 1,
    FACEBOOK = 2,
    NAVER = 3,
    GOOGLE = 4,
    TWITTER = 5,
    KAKAO = 6,
    GUEST = 7,
    TOLVAR_GLOBAL = 8,
    TOLVAR_CBT = 9,
    APPLE_GAMECENTER = 10,
    GOOGLE_PLAY_GAME_SERVICES = 11,
    LINE = 12,
    TOLVAR_JP = 13,
    NINTENDO_DEV = 14,
    NINTENDO = 15,
    APPLE = 16,
};

// Null also takes in the integers outside 0 to 2 when a state is parsed, so the conversion has a
// result for any int; the editor substitute's -1 ends up here.
enum class GetPlayGameServiceType : int32_t { Null = -1, NotUsing = 0, Using = 1, UserCanceled = 2 };

enum class TimeScopeType : int32_t { TimeScopeDay = 0, TimeScopeWeek = 1, TimeScopeAll = 2 };

struct BrixaConstKey {
    static constexpr const char* CLIENT_ID = "CLIENT_ID";
    static constexpr const char* CLIENT_SECRET = "CLIENT_SECRET";
    static constexpr const char* SERVICE_CODE = "SERVICE_CODE";
    static constexpr const char* SERVER_MODE = "SERVER_MODE";
    static constexpr const char* TOLVAR_SSO_USE = "TOLVAR_SSO_USE";
    static constexpr const char* TOLVAR_THIRDPARTY = "TOLVAR_THIRDPARTY";
    static constexpr const char* BRIXA_REGION = "BRIXA_REGION";
    static constexpr const char* MAINTENANCE_WEBVIEW_OPEN = "MAINTENANCE_WEBVIEW_OPEN";
    static constexpr const char* WEBVIEW_ORIENTATION = "WEBVIEW_ORIENTATION";
    static constexpr const char* DEFAULT_CUSTOM_PUSH_LAYOUT = "DEFAULT_CUSTOM_PUSH_LAYOUT";
    static constexpr const char* APP_VERSION = "APP_VERSION";
    static constexpr const char* PUSH_SENDER_ID = "PUSH_SENDER_ID";
    static constexpr const char* NAVER_CLIENT_ID = "NAVER_CLIENT_ID";
    static constexpr const char* NAVER_CLIENT_SECRET = "NAVER_CLIENT_SECRET";
    static constexpr const char* NAVER_CLIENT_NAME = "NAVER_CLIENT_NAME";
    static constexpr const char* NAVER_CLIENT_CALLBACK_URL = "NAVER_CLIENT_CALLBACK_URL";
    static constexpr const char* TOLVAR_CLIENT_ID = "TOLVAR_CLIENT_ID";
    static constexpr const char* TOLVAR_CLIENT_SECRET = "TOLVAR_CLIENT_SECRET";
    static constexpr const char* TOLVAR_CLIENT_CALLBACK_URL = "TOLVAR_CLIENT_CALLBACK_URL";
    static constexpr const char* TOLVAR_GLOBAL_CLIENT_ID = "TOLVAR_GLOBAL_CLIENT_ID";
    static constexpr const char* TOLVAR_GLOBAL_CLIENT_SECRET = "TOLVAR_GLOBAL_CLIENT_SECRET";
    static constexpr const char* TOLVAR_GLOBAL_CLIENT_CALLBACK_URL = "TOLVAR_GLOBAL_CLIENT_CALLBACK_URL";
    static constexpr const char* TOLVAR_CBT_CLIENT_ID = "TOLVAR_CBT_CLIENT_ID";
    static constexpr const char* TOLVAR_CBT_CLIENT_SECRET = "TOLVAR_CBT_CLIENT_SECRET";
    static constexpr const char* TOLVAR_CBT_CLIENT_CALLBACK_URL = "TOLVAR_CBT_CLIENT_CALLBACK_URL";
    static constexpr const char* GOOGLE_CLIENT_ID = "GOOGLE_CLIENT_ID";
    // Members of the policy-link object.
    static constexpr const char* servicePolicy = "servicePolicy";
    // Both policy member names are written as literals in the editor bridge's GetPolicyUrl, so a
    // change here must be made there too.
    static constexpr const char* privacyPolicy = "privacyPolicy";
};

struct BrixaConstValue {
    static constexpr const char* SERVER_ALPHA = "SERVER_ALPHA";
    static constexpr const char* SERVER_LIVE = "SERVER_LIVE";
    static constexpr const char* WEBVIEW_ORIENTATION_ALL = "WEBVIEW_ORIENTATION_ALL";
    static constexpr const char* WEBVIEW_ORIENTATION_PORTRAIT = "WEBVIEW_ORIENTATION_PORTRAIT";
    static constexpr const char* WEBVIEW_ORIENTATION_LANDSCAPE = "WEBVIEW_ORIENTATION_LANDSCAPE";
    static constexpr const char* KR = "KR";
    static constexpr const char* GLOBAL = "GLOBAL";
};

}  // namespace quor
