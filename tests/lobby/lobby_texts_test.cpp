/*
 * Checks the Korean, English and Japanese string tables against the arguments the lobby screens
 * pass to them. Texts() loads one language from the source assets into a map from id to text, and
 * the tests format chosen ids with sample values. Where it matters that a value is shown, they
 * also search the result for it, since formatting can succeed without using the argument.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "support/test_paths.h"

namespace {

// A missing or unreadable file ends in an empty map and not in an exception: nothing is read, the
// parse of the empty text is discarded, and the caller's check reports it.
std::map<int, std::string> Texts(const std::string& lang) {
    std::ifstream in(testsupport::SourceDir() / "assets/bundles/system" / ("String_" + lang + ".asset"));
    std::stringstream ss;
    ss << in.rdbuf();
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    std::map<int, std::string> out;
    if (doc.is_discarded()) return out;
    // Each row holds the id in cell 0 and the text in cell 1. If an id occurs twice, the later row
    // wins.
    for (const auto& row : doc["sheets"]["Strings"]["rows"])
        out[row[0].get<int>()] = row[1].get<std::string>();
    return out;
}

// Every text the lobby screens format takes its arguments in each language.
TEST(LobbyTexts, FormatsTakeTheirArguments) {
    for (const char* lang : {"KOR", "ENG", "JPN"}) {
        SCOPED_TRACE(lang);
        const auto t = Texts(lang);
        ASSERT_FALSE(t.empty());
        // A missing id becomes an empty text, so the searches for an argument below fail on it
        // without at() throwing.
        auto text = [&](int id) { return t.count(id) ? t.at(id) : std::string(); };
        EXPECT_TRUE(engine::TryFormat(text(1049), 2, 5).has_value());
        EXPECT_TRUE(engine::TryFormat(text(1050), 40).has_value());
        EXPECT_TRUE(engine::TryFormat(text(5068), "1").has_value());
        EXPECT_TRUE(engine::TryFormat(text(1969), 3).has_value());
        // The second argument is itself a text from the table, placed inside 5061.
        EXPECT_TRUE(engine::TryFormat(text(5061), 3, text(5062), "").has_value());
        EXPECT_TRUE(engine::TryFormat(text(5101), 10, 20).has_value());
        // Searching for the 2 catches a translation that lost its placeholder.
        EXPECT_NE(engine::Format(text(1049), 2, 5).find('2'), std::string::npos);
        for (int id : {5098, 5099, 5102, 5104, 5105, 5108, 5109, 5110})
            EXPECT_EQ(engine::Format(text(id), 7).find('7') != std::string::npos, true) << id;
    }
}

// The reward board's count, its result and the tower ranking's time take their arguments.
TEST(LobbyTexts, TheGameModeScreensFormatsTakeTheirArguments) {
    for (const char* lang : {"KOR", "ENG", "JPN"}) {
        SCOPED_TRACE(lang);
        const auto t = Texts(lang);
        auto text = [&](int id) { return t.count(id) ? t.at(id) : std::string(); };
        const auto count = engine::TryFormat(text(1054), 3, 5);
        ASSERT_TRUE(count.has_value());
        EXPECT_NE(count->find('3'), std::string::npos);
        EXPECT_NE(engine::Format(text(1083), "Potion").find("Potion"), std::string::npos);
        const auto time = engine::TryFormat(text(3036), 2020, 7, 1, 9, 5);
        // Stops before the value is used, as the next lines dereference it.
        ASSERT_TRUE(time.has_value());
        EXPECT_NE(time->find("2020"), std::string::npos);
        // Only the minute, 5, can give "05"; the month, day and hour are 7, 1 and 9.
        EXPECT_NE(time->find("05"), std::string::npos) << "the minute in two digits";
    }
}

}  // namespace
