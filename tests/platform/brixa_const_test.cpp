/*
 * Checks the fixed mappings between login provider types, partner codes and names, and from
 * numbers to play game service states. An unknown input gives an error result for a partner code,
 * NONE for a login name and Null for a service state, so callers see a defined value in each case.
 */
#include <gtest/gtest.h>

#include "platform/brixa_const_extension.h"

namespace {

using quor::BrixaConstExtension;
using quor::GetPlayGameServiceType;
using quor::LoginProviderType;

TEST(BrixaConstExtensionTest, PartnerCodesLagOneBehindFromGameCenterOn) {
    const std::pair<LoginProviderType, const char*> cases[] = {
        {LoginProviderType::TOLVAR, "PTN001"},
        {LoginProviderType::GUEST, "PTN007"},
        {LoginProviderType::TOLVAR_GLOBAL, "PTN008"},
        {LoginProviderType::TOLVAR_CBT, "PTN000"},
        {LoginProviderType::APPLE_GAMECENTER, "PTN009"},
        {LoginProviderType::GOOGLE_PLAY_GAME_SERVICES, "PTN010"},
        {LoginProviderType::APPLE, "PTN015"},
    };
    for (const auto& [type, code] : cases) {
        auto got = BrixaConstExtension::ToPartnerId(type);
        // Stops before a result without a value is dereferenced.
        ASSERT_TRUE(got.ok()) << code;
        EXPECT_EQ(*got, code);
    }
    // The cast lets through values that have no partner code, so ToPartnerId has to check them
    // itself: 0, 17 and 4000000000 all give an error, not a made-up code.
    for (uint32_t bad : {0u, 17u, 4000000000u}) {
        auto got = BrixaConstExtension::ToPartnerId(static_cast<LoginProviderType>(bad));
        ASSERT_FALSE(got.ok());
        EXPECT_EQ(got.error(), "Invalid LoginProviderType");
    }
}

TEST(BrixaConstExtensionTest, LoginNamesCompareExactly) {
    EXPECT_EQ(BrixaConstExtension::ParseLoginProviderType("APPLEGAMECENTER"),
              LoginProviderType::APPLE_GAMECENTER);
    EXPECT_EQ(BrixaConstExtension::ParseLoginProviderType("TOLVAR_GLOBAL"), LoginProviderType::TOLVAR_GLOBAL);
    for (const char* other : {"APPLE_GAMECENTER", "tolvar", "", "NULL", "TOLVAR "})
        EXPECT_EQ(BrixaConstExtension::ParseLoginProviderType(other), LoginProviderType::NONE) << other;
    // Name gives the spelling with an underscore, which the parser refuses above, so for this
    // provider the two do not round-trip.
    EXPECT_EQ(BrixaConstExtension::Name(LoginProviderType::APPLE_GAMECENTER), "APPLE_GAMECENTER");
}

TEST(BrixaConstExtensionTest, PlayGameServiceStates) {
    EXPECT_EQ(BrixaConstExtension::ParseGetPlayGameServiceType(0), GetPlayGameServiceType::NotUsing);
    EXPECT_EQ(BrixaConstExtension::ParseGetPlayGameServiceType(1), GetPlayGameServiceType::Using);
    EXPECT_EQ(BrixaConstExtension::ParseGetPlayGameServiceType(2), GetPlayGameServiceType::UserCanceled);
    EXPECT_EQ(BrixaConstExtension::ParseGetPlayGameServiceType(3), GetPlayGameServiceType::Null);
    EXPECT_EQ(BrixaConstExtension::ParseGetPlayGameServiceType(-5), GetPlayGameServiceType::Null);
}

}  // namespace
