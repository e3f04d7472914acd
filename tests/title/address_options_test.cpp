// The executable's address options on top of the configuration.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_bootstrap.h"
#include "core/app_mgr.h"
#include "core/log_sink.h"
#include "support/test_paths.h"

namespace quor {
namespace {

// Both cases get the same patch and server addresses and differ only in the offline flag. Offline
// wins over the given server address, so ConnectServer becomes None, while bundles are still set
// to load from the patch server.
TEST(AddressOptions, PatchServerAndMainServerReplaceTheConfiguration) {
    struct Case {
        const char* name;
        bool offline;
        eServerType expected;
    };
    for (const Case& c :
         {Case{"online", false, eServerType::SocketServer}, Case{"offline", true, eServerType::None}}) {
        SCOPED_TRACE(c.name);
        // Hooks and configuration loader are static and survive from one application to the next;
        // clearing them gives each case the same starting point.
        AppMgr::hooks() = {};
        AppMgr::SetConfigLoader(nullptr);
        const auto dir = testsupport::FreshDir(std::string("address-options-") + c.name);
        AppOptions o;
        o.offline = c.offline;
        o.frames = 1;
        o.dataDir = dir / "data";
        o.patchUrl = "http://127.0.0.1:9";
        o.server = AppOptions::Endpoint{"10.1.2.3", 4567};
        {
            // The inner block ends the application's life before the loader and log are reset and
            // its data directory is deleted.
            AppBootstrap app(o);
            std::string err;
            ASSERT_TRUE(app.Start(&err)) << err;
            const Config& cfg = *AppMgr::Instance()->ConfigData();
            EXPECT_EQ(cfg.resLoadType, eResLoadType::AssetBundle_Server);
            // The one patch address replaces both the alpha and the real entry.
            EXPECT_EQ(cfg.AlphaPatchServerAddr, "http://127.0.0.1:9");
            EXPECT_EQ(cfg.GL_RealPatchServerAddr, "http://127.0.0.1:9");
            EXPECT_EQ(cfg.ConnectServer, c.expected);
            if (!c.offline) {
                EXPECT_EQ(cfg.SocketAddr.at(0), "10.1.2.3");  // the edition's entry (KOREA)
                EXPECT_EQ(cfg.SocketPort.at(0), 4567);
            }
            app.Quit();
        }
        AppMgr::SetConfigLoader(nullptr);
        LogSink::Instance().Clear();
        LogSink::Instance().SetSwitches({});
        // With an error code the removal reports failure without throwing, so leftover files
        // cannot fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
}  // namespace quor
