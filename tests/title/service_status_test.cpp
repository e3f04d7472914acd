/*
 * Checks three pieces of title screen logic that work on plain values: reading the service status
 * from JSON, deciding which update links may be opened, and choosing the texts and status path of
 * an edition. No application, network or fixture is started, and the tests share no state, so they
 * can run in any order. Where a test loops over inputs, the input is streamed into the message to
 * show which one failed.
 */
#include <gtest/gtest.h>

#include "title/service_status.h"
#include "title/title_texts.h"

namespace quor {
namespace {

TEST(ServiceStatus, KeysReadWithTheirDefaults) {
    auto full = ServiceStatus::Parse(R"({"clientversion": 4, "clientversion_message": "old",
        "clientupdate": true, "clientupdate_url": "https://store.example/app",
        "clientupdate_message": "m", "server": true, "servermessage": "closed"})");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->clientversion, 4);
    EXPECT_EQ(full->clientversion_message, "old");
    EXPECT_TRUE(full->clientupdate);
    EXPECT_EQ(full->clientupdate_url, "https://store.example/app");
    EXPECT_TRUE(full->server);
    EXPECT_EQ(full->servermessage, "closed");

    // Missing keys, and keys of another type, read as 0, false or no text: a closed service that
    // never asks for an update.
    for (const char* body : {"{}", R"({"server": "yes", "clientversion": [4], "servermessage": 7})"}) {
        auto s = ServiceStatus::Parse(body);
        ASSERT_TRUE(s) << body;
        EXPECT_FALSE(s->server) << body;
        EXPECT_EQ(s->clientversion, 0) << body;
        EXPECT_FALSE(s->clientupdate) << body;
        EXPECT_EQ(s->servermessage, "") << body;
    }
    // A version given as text counts as the number.
    EXPECT_EQ(ServiceStatus::Parse(R"({"clientversion": "12"})")->clientversion, 12);
}

// Valid JSON is not enough: an array and a bare string are refused just like an error page or a
// body cut off in the middle. Each refusal must also give a reason.
TEST(ServiceStatus, ABodyThatIsNotAJsonObjectIsRefused) {
    for (const char* body : {"", "<html>502</html>", "[1,2]", "\"server\"", "{\"server\": tru"}) {
        std::string why;
        EXPECT_FALSE(ServiceStatus::Parse(body, &why)) << body;
        EXPECT_FALSE(why.empty()) << body;
    }
}

TEST(ServiceStatus, OnlyHttpsUpdateLinksAreOpened) {
    struct Case {
        const char* url;
        bool safe;
    };
    for (const Case& c :
         {Case{"https://play.example.com/store/apps/details?id=x", true}, Case{"HTTPS://store.example", true},
          Case{"http://store.example", false}, Case{"market://details?id=x", false},
          Case{"javascript:alert(1)", false}, Case{"https://", false}, Case{"https:///path", false},
          Case{"https://evil.example@store.example", false}, Case{"https://store.example/a b", false},
          Case{"", false}})
        EXPECT_EQ(IsSafeUpdateUrl(c.url), c.safe) << c.url;
}

TEST(TitleTexts, EditionsAndTheirStatusFile) {
    const TitleTexts kor = TitleTexts::For(eNationType::KOREA);
    EXPECT_EQ(kor.strConnectionTitle, "알림");
    EXPECT_EQ(kor.strConnectionText, "서버 연결 실패");
    EXPECT_EQ(kor.serverJsonPath, "/server_KOR.json");
    const TitleTexts eng = TitleTexts::For(eNationType::GLOBAL);
    EXPECT_EQ(eng.strNetworkErrorText, "Network Error");
    EXPECT_EQ(eng.strRetryText, "Would you like to try again?");
    EXPECT_EQ(eng.serverJsonPath, "/server_ENG.json");
    // A value outside the known editions gets empty texts and no status path instead of falling
    // back to another edition.
    const TitleTexts none = TitleTexts::For(static_cast<eNationType>(7));
    EXPECT_TRUE(none.strConnectionTitle.empty());
    EXPECT_TRUE(none.serverJsonPath.empty());
}

}  // namespace
}  // namespace quor
