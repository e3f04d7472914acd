/*
 * Checks an in-memory platform object that records what it is asked instead of acting: quit
 * requests, opened URLs and permission requests are stored and read back through getters, while
 * facts such as the system or the screen size are set by the caller. The first three tests each
 * build their own object and share nothing. The last one swaps the process-wide instance, so it
 * has to put the fallback back before its local objects go away.
 */
#include <gtest/gtest.h>

#include "engine/platform.h"

namespace {

TEST(Platform, RecordsRequestsWithoutActing) {
    engine::Platform p;
    EXPECT_FALSE(p.quit_requested());
    p.Quit();
    // Repeated requests are counted, not merged: two calls give a count of 2, while
    // quit_requested() only tells whether there was one.
    p.Quit();
    EXPECT_TRUE(p.quit_requested());
    EXPECT_EQ(p.quit_requests(), 2);

    p.OpenURL("https://store.example/app");
    p.OpenURL("https://notice.example/");
    EXPECT_EQ(p.opened_urls(),
              (std::vector<std::string>{"https://store.example/app", "https://notice.example/"}));

    EXPECT_FALSE(p.keep_screen_awake());
    p.set_keep_screen_awake(true);
    EXPECT_TRUE(p.keep_screen_awake());
}

TEST(Platform, PermissionsAreRequestedAndGrantedSeparately) {
    engine::Platform p;
    const char* phone = "android.permission.READ_PHONE_STATE";
    const char* storage = "android.permission.READ_EXTERNAL_STORAGE";
    EXPECT_FALSE(p.HasPermission(phone));
    p.RequestPermission(phone);
    p.RequestPermission(storage);
    EXPECT_EQ(p.requested_permissions(), (std::vector<std::string>{phone, storage}));
    EXPECT_FALSE(p.HasPermission(phone)) << "a request alone grants nothing";
    p.GrantPermission(phone);
    EXPECT_TRUE(p.HasPermission(phone));
    EXPECT_FALSE(p.HasPermission(storage));
    p.RevokePermission(phone);
    p.RevokePermission("never-granted");
    EXPECT_FALSE(p.HasPermission(phone));
}

TEST(Platform, FactsAndScreenSize) {
    engine::Platform p;
    EXPECT_FALSE(p.is_editor());
    EXPECT_EQ(p.os_name(), "Linux");
    EXPECT_TRUE(p.device_unique_identifier().empty());
    p.set_os(engine::OperatingSystem::Android);
    EXPECT_TRUE(p.IsAndroid());
    EXPECT_FALSE(p.IsIOS());
    EXPECT_EQ(p.os_name(), "Android");
    EXPECT_EQ(engine::OperatingSystemName(engine::OperatingSystem::IOS), "iOS");
    p.set_device_unique_identifier("0a1b2c");
    EXPECT_EQ(p.device_unique_identifier(), "0a1b2c");
    p.set_screen_size(854, 480);
    EXPECT_EQ(p.screen_width(), 854);
    EXPECT_EQ(p.screen_height(), 480);
    // Each axis is raised to at least 1, so 0 and -3 both read back as 1.
    p.set_screen_size(0, -3);
    EXPECT_EQ(p.screen_width(), 1);
    EXPECT_EQ(p.screen_height(), 1);
}

TEST(Platform, ProcessWideInstanceCanBeReplaced) {
    engine::Platform& fallback = engine::CurrentPlatform();
    engine::Platform device;
    device.set_editor(true);
    {
        engine::ScopedPlatform scope(device);
        EXPECT_EQ(&engine::CurrentPlatform(), &device);
        engine::CurrentPlatform().Quit();
        engine::Platform inner;
        {
            // Scopes nest: the end of this one must bring back device, not the fallback, so a
            // scope has to restore the instance it replaced.
            engine::ScopedPlatform nested(inner);
            EXPECT_EQ(&engine::CurrentPlatform(), &inner);
        }
        EXPECT_EQ(&engine::CurrentPlatform(), &device);
    }
    EXPECT_TRUE(device.quit_requested());
    EXPECT_EQ(&engine::CurrentPlatform(), &fallback);
    EXPECT_FALSE(fallback.quit_requested());
    engine::SetCurrentPlatform(&device);
    EXPECT_TRUE(engine::CurrentPlatform().is_editor());
    // Null selects the fallback again. Without this call the process-wide pointer would outlive
    // device, which is a local.
    engine::SetCurrentPlatform(nullptr);
    EXPECT_EQ(&engine::CurrentPlatform(), &fallback);
}

}  // namespace
