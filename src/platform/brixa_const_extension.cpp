/*
 * Translates login providers and play-game-service states by means of one constant table and range
 * checks. The enumeration value is the table index, so ToPartnerId and Name look up directly,
 * while ParseLoginProviderType searches the login names in the other direction.
 */
#include "platform/brixa_const_extension.h"

#include <array>

namespace quor {

namespace {

struct Provider {
    const char* name;        // enumeration member
    const char* partner;     // partner code
    const char* login_name;  // as the native side reports the last login
};

// Indexed by the enumeration value; entry 0 is NONE.
constexpr std::array<Provider, 17> kProviders = {{
    {"NONE", nullptr, nullptr},
    {"TOLVAR", "PTN001", "TOLVAR"},
    {"FACEBOOK", "PTN002", "FACEBOOK"},
    {"NAVER", "PTN003", "NAVER"},
    {"GOOGLE", "PTN004", "GOOGLE"},
    {"TWITTER", "PTN005", "TWITTER"},
    {"KAKAO", "PTN006", "KAKAO"},
    {"GUEST", "PTN007", "GUEST"},
    {"TOLVAR_GLOBAL", "PTN008", "TOLVAR_GLOBAL"},
    {"TOLVAR_CBT", "PTN000", "TOLVAR_CBT"},
    {"APPLE_GAMECENTER", "PTN009", "APPLEGAMECENTER"},
    {"GOOGLE_PLAY_GAME_SERVICES", "PTN010", "GOOGLE_PLAY_GAME_SERVICES"},
    {"LINE", "PTN011", "LINE"},
    {"TOLVAR_JP", "PTN012", "TOLVAR_JP"},
    {"NINTENDO_DEV", "PTN013", "NINTENDO_DEV"},
    {"NINTENDO", "PTN014", "NINTENDO"},
    {"APPLE", "PTN015", "APPLE"},
}};

}  // namespace

engine::Expected<std::string> BrixaConstExtension::ToPartnerId(LoginProviderType type) {
    const auto v = static_cast<uint32_t>(type);
    // NONE is refused before its null code could reach the std::string constructor. Value 10 gives
    // PTN009, value 17 fails.
    if (v == 0 || v >= kProviders.size())
        return engine::Expected<std::string>::Fail("Invalid LoginProviderType");
    return std::string(kProviders[v].partner);
}

LoginProviderType BrixaConstExtension::ParseLoginProviderType(std::string_view loginName) {
    // Starts at 1 because the login name of NONE is a null pointer, which must not be compared.
    // The spelling is the native one: APPLEGAMECENTER gives APPLE_GAMECENTER, but APPLE_GAMECENTER
    // gives NONE.
    for (uint32_t v = 1; v < kProviders.size(); ++v)
        if (loginName == kProviders[v].login_name) return static_cast<LoginProviderType>(v);
    return LoginProviderType::NONE;
}

GetPlayGameServiceType BrixaConstExtension::ParseGetPlayGameServiceType(int value) {
    if (value >= 0 && value <= 2) return static_cast<GetPlayGameServiceType>(value);
    return GetPlayGameServiceType::Null;
}

std::string BrixaConstExtension::Name(LoginProviderType type) {
    const auto v = static_cast<uint32_t>(type);
    // NONE passes here, unlike in ToPartnerId, because it has a name.
    if (v < kProviders.size()) return kProviders[v].name;
    return std::to_string(v);
}

}  // namespace quor
