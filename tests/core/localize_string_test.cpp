// Texts by id in each language, the localised label and the two selectors.

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/app_mgr.h"
#include "core/asset_bundle_mgr.h"
#include "core/f_localize_label.h"
#include "core/localize_label_selector.h"
#include "core/localize_string.h"
#include "core/log_sink.h"
#include "core/resource_mgr.h"
#include "core/string_table.h"
#include "engine/object.h"
#include "engine/ui/label.h"
#include "engine/world.h"
#include "support/data_bundles.h"
#include "support/test_paths.h"

namespace quor {
namespace {

// The data set's "system" bundle, read through the resource manager as the game reads it.
class LocalizeTest : public coretest::BundleWorld {
protected:
    LocalizeTest() {
        // The texts live in a singleton that can outlast a test, so they are released before the
        // first use and again in the destructor.
        Forget();
        PackDataBundle("system");
        // The listener gets a view of the text, and logLines stores its own string. The lambda
        // captures this, so the destructor has to remove it.
        listener = LogSink::Instance().AddListener(
            [this](std::string_view text, eLogLevel, eSpecialLog) { logLines.emplace_back(text); });
    }
    ~LocalizeTest() override {
        LogSink::Instance().RemoveListener(listener);
        // Tests may install a loader whose lambda refers to their locals, so it is dropped before
        // the fixture goes away.
        LocalizeString::SetTableLoader(nullptr);
        Forget();
    }
    static void Forget() {
        // Checked first because Instance would otherwise create the texts just to release them.
        if (LocalizeString::Exists()) LocalizeString::Instance().Release();
    }

    // The app manager with the test's configuration and the bundle, then the texts.
    LocalizeString& Texts() {
        // Loading is skipped when the bundle is already in place, so the loops below can call this
        // for each case.
        if (!AssetBundleMgr::Exists() || !AssetBundleMgr::Instance()->IsLoaded("system"))
            LoadBundles({"system"});
        // The first call after Forget loads the table, so the nation and the table loader have to
        // be set before it.
        return LocalizeString::Instance();
    }

    // The number of rows of a text table in the data set (every row has its own id).
    static std::size_t RowCount(const std::string& table) {
        // Reads the source file directly and not through the classes under test, which gives an
        // independent number to compare with.
        std::ifstream in(testsupport::SourceDir() / "assets" / "bundles" / "system" / (table + ".asset"));
        return nlohmann::json::parse(in)["sheets"]["Strings"]["rows"].size();
    }

    std::vector<std::string> logLines;
    int listener = 0;
};

TEST_F(LocalizeTest, TheEditionChoosesTheTable) {
    struct Case {
        eNationType nation;
        eLANGUAGE language;
        const char* sorcerer;   // text 101
        const char* reconnect;  // text 5133, with its placeholders
    };
    const Case cases[] = {
        {eNationType::KOREA, eLANGUAGE::KOR, "마도사", "서버에 다시 연결하는 중입니다. 최대 {0}회 ({1}/{2})"},
        {eNationType::GLOBAL, eLANGUAGE::ENG, "Sorcerer",
         "Reconnecting to the server, up to {0} tries ({1}/{2})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(LocalizeString::LanguageName(c.language));
        Forget();
        logLines.clear();
        config.Nation = c.nation;
        // In the first case no app manager exists yet and it starts from config. In the second it
        // is already running, so the nation has to be changed in its live configuration as well.
        if (AppMgr* app = AppMgr::InstanceIfExists()) app->ConfigData()->Nation = c.nation;
        LocalizeString& t = Texts();
        EXPECT_EQ(LocalizeString::Language(), c.language);
        EXPECT_EQ(t.GetText(101), c.sorcerer);
        EXPECT_EQ(t.GetText(5133), c.reconnect);
        const std::size_t rows = RowCount(std::string("String_") + LocalizeString::LanguageName(c.language));
        EXPECT_EQ(t.StringDic().size(), rows);
        // The whole log is compared, so a second load or an additional message would fail the
        // case.
        EXPECT_EQ(logLines, (std::vector<std::string>{
                                std::string("InitLocalize : ") + LocalizeString::LanguageName(c.language),
                                "InitLocalize count : " + std::to_string(rows)}));
        LocalizeString::Instance();
        EXPECT_EQ(logLines.size(), 2u) << "loaded once";
    }

    // The Japanese table has the same form; no edition selects it.
    LocalizeString& t = Texts();
    // Replaces the English texts of the last case: id 101 now gives the Japanese word, and the
    // dictionary has exactly the rows of the new table.
    t.InitLocalize(eLANGUAGE::JPN);
    EXPECT_EQ(LocalizeString::Language(), eLANGUAGE::JPN);
    EXPECT_EQ(t.GetText(101), "魔導士");
    EXPECT_EQ(t.StringDic().size(), RowCount("String_JPN"));
}

// The result is an optional, so callers can tell an unknown id from a row whose text is empty.
TEST_F(LocalizeTest, AMissingIdIsNoTextNotAnEmptyOne) {
    LocalizeString& t = Texts();
    EXPECT_EQ(t.GetText(999999), std::nullopt);
    EXPECT_EQ(t.GetText(-1), std::nullopt);
    ASSERT_TRUE(t.GetText(102));
    EXPECT_EQ(*t.GetText(102), "전사");
}

TEST_F(LocalizeTest, AMissingOrBrokenTableLeavesNoTextsAndSaysWhy) {
    struct Case {
        const char* name;
        std::optional<std::string> asset;
        const char* says;
    };
    // Four ways to fail: no asset at all, text that does not parse, a valid table of another
    // language, and a row whose id is not a number. In the wrong type case the message names the
    // Korean asset that was asked for, not the English type found in it.
    const Case cases[] = {
        {"absent", std::nullopt, "no table System/String_KOR.asset"},
        {"not JSON", std::string("{"), "System/String_KOR.asset"},
        {"wrong type",
         std::string(
             R"({"type": "String_ENGTable", "sheets": {"Strings": {"columns": ["string_id", "string_text"], "rows": []}}})"),
         "System/String_KOR.asset"},
        {"text id not a number",
         std::string(
             R"({"type": "String_KORTable", "sheets": {"Strings": {"columns": ["string_id", "string_text"], "rows": [["a", "b"]]}}})"),
         "string_id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the texts of the previous case would still be loaded and the new loader
        // would not be asked.
        Forget();
        logLines.clear();
        LocalizeString::SetTableLoader([&](const std::string&, const std::string&) { return c.asset; });
        LocalizeString& t = Texts();
        EXPECT_TRUE(t.StringDic().empty());
        EXPECT_EQ(t.GetText(101), std::nullopt);
        bool said = false;
        // The fault may be reported in any line, so all are searched; the count of 0 always comes
        // last.
        for (const auto& line : logLines) said = said || line.find(c.says) != std::string::npos;
        EXPECT_TRUE(said) << "the debug log names the fault";
        EXPECT_EQ(logLines.back(), "InitLocalize count : 0");
    }
}

// The columns are listed with the text first, the reverse of the other tables here, so values have
// to be found by column name and not by position.
TEST_F(LocalizeTest, ARepeatedIdKeepsItsFirstText) {
    LocalizeString::SetTableLoader([](const std::string&, const std::string&) {
        return std::optional<std::string>(
            R"({"type": "String_KORTable", "sheets": {"Strings": {"columns": ["string_text", "string_id"],
                "rows": [["첫째", 7], ["둘째", 7], ["줄\n바꿈", 8]]}}})");
    });
    LocalizeString& t = Texts();
    EXPECT_EQ(t.GetText(7), "첫째");
    EXPECT_EQ(t.GetText(8), "줄\n바꿈");
    // The count covers the rows read, not the distinct ids: three rows here, although id 7 appears
    // twice.
    EXPECT_EQ(logLines.back(), "InitLocalize count : 3");
}

TEST_F(LocalizeTest, StringTableLookups) {
    // Called for its side effect of loading the bundle that the tables below are read from.
    Texts();
    // Loads the English table directly, whatever language the game texts currently use.
    auto loaded = ResourceMgr::LoadTable<String_ENGTable>();
    ASSERT_TRUE(loaded) << loaded.error.Describe();
    const String_ENGTable& table = *loaded.table;
    // The row points into the loaded table, so it is valid as long as that table is.
    const String_ENGTable::String::Param* row = table.FindString(102);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->string_text, "Warrior");
    EXPECT_EQ(row->Clone().string_id, 102);
    EXPECT_EQ(table.FindString(424242), nullptr);
    auto withPlaceholder =
        table.FindAllString([](const auto& r) { return r.string_text.find("{0}") != std::string::npos; });
    EXPECT_FALSE(withPlaceholder.empty());
    EXPECT_EQ(table.FindString([](const auto& r) { return r.string_text == "Sorcerer"; })->string_id, 101);
    EXPECT_TRUE(table.FindAllString([](const auto&) { return false; }).empty());
    // The Japanese table has no path of its own; the test above reaches it through InitLocalize.
    EXPECT_STREQ(String_JPNTable::filePath, nullptr);
    auto text = ResourceMgr::Instance()->LoadFromAssetBundle("system", "System/String_ENG.asset");
    ASSERT_TRUE(text);
    // The text itself is a good English table. It is refused because the type named in the file
    // differs from the class that loads it.
    EXPECT_FALSE(String_KORTable::Load(text->text())) << "a table of another language is refused";
}

// Labels: the font lists hold one entry per language in the order KOR, JPN, ENG.
class LocalizeLabelTest : public LocalizeTest {
protected:
    // Sizes and spacings are offsets added to the label's own values. For Korean, 20 + 2 gives
    // size 22, and spacings 1 and 2 become 1 + 1 = 2 and 2 + 3 = 5.
    LocalizeLabelTest() {
        config.listLocalizeFont = {"NanumGothic", "NotoSansJP", "Arial"};
        config.listLocalizeFontSize = {2, 0, -1};
        config.listLocalizeFontSpacingX = {1, 0, 0};
        config.listLocalizeFontSpacingY = {3, 0, 0};
    }
    engine::Object* MakeLabel(int32_t key, bool active = true) {
        engine::Object* o = world().CreateObject("Label");
        // Deactivated before any component is added, so a selector added later is not activated
        // until the test has set its ids.
        if (!active) o->SetActive(false);
        auto* label = o->AddComponent<engine::ui::Label>();
        label->SetText("made with");
        label->SetFontName("Default");
        label->SetFontSize(20);
        label->SetSpacing(1.0f, 2.0f);
        // The key is set after the component is added, which is early enough because the label is
        // localised in its first frame.
        o->AddComponent<FLocalizeLabel>()->Key = key;
        return o;
    }
    static engine::ui::Label& LabelOf(engine::Object* o) { return *o->GetComponent<engine::ui::Label>(); }
};

TEST_F(LocalizeLabelTest, ALabelShowsItsTextWithTheLanguagesFontAndOffsets) {
    Texts();
    engine::Object* o = MakeLabel(102);
    Frame();  // before its first frame
    engine::ui::Label& label = LabelOf(o);
    EXPECT_EQ(label.Text(), "전사");
    EXPECT_EQ(label.FontName(), "NanumGothic");
    EXPECT_EQ(label.FontSize(), 22);
    EXPECT_FLOAT_EQ(label.SpacingX(), 2.0f);
    EXPECT_FLOAT_EQ(label.SpacingY(), 5.0f);

    // Localising again applies the offsets to the label's own values, not on top of the last run.
    auto* loc = o->GetComponent<FLocalizeLabel>();
    // If the offsets piled up, these two calls would lead to size 26 instead of 22.
    loc->OnLocalize();
    loc->OnLocalize();
    EXPECT_EQ(label.FontSize(), 22);
    EXPECT_FLOAT_EQ(label.SpacingY(), 5.0f);

    // A missing id shows no text.
    loc->Key = 999999;
    loc->OnLocalize();
    EXPECT_EQ(label.Text(), "");
}

// With key -1 the component leaves text, font and size alone, even when OnLocalize is called by
// hand.
TEST_F(LocalizeLabelTest, KeyMinusOneKeepsTheTextItWasMadeWith) {
    Texts();
    engine::Object* o = MakeLabel(-1);
    Frame();
    o->GetComponent<FLocalizeLabel>()->OnLocalize();
    EXPECT_EQ(LabelOf(o).Text(), "made with");
    EXPECT_EQ(LabelOf(o).FontSize(), 20);
    EXPECT_EQ(LabelOf(o).FontName(), "Default");

    // Without a label on the object nothing happens.
    engine::Object* bare = world().CreateObject("Bare");
    auto* loc = bare->AddComponent<FLocalizeLabel>();
    loc->Key = 101;
    Frame();
    // Passes although there is no label to write to.
    loc->SetLocalizeText(std::string("x"), "Arial", 1, 1, 1);
}

TEST_F(LocalizeLabelTest, ALanguageWithoutFontEntriesKeepsTheLabelsFont) {
    config.listLocalizeFont.clear();
    // English is the third entry, so a list with one entry and an empty font list both have
    // nothing for it. The size stays 20, and the Korean offset of 4 is not borrowed.
    config.listLocalizeFontSize = {4};  // KOR only
    config.Nation = eNationType::GLOBAL;
    Texts();
    engine::Object* o = MakeLabel(101);
    Frame();
    EXPECT_EQ(LabelOf(o).Text(), "Sorcerer");
    EXPECT_EQ(LabelOf(o).FontName(), "Default");
    EXPECT_EQ(LabelOf(o).FontSize(), 20);
}

TEST_F(LocalizeLabelTest, TheSelectorChoosesByGameMode) {
    struct Case {
        eGameType type;
        const char* text;
    };
    // The value 0 matches neither mode with an id, so the selector chooses nothing and the label
    // keeps its text and its size.
    const Case cases[] = {{eGameType::ZyrQira2, "마도사"},
                          {eGameType::DivazudeDevud, "전사"},
                          {static_cast<eGameType>(0), "made with"}};
    Texts();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        AppMgr::Instance()->ConfigData()->GameType = c.type;
        // The label's own key is -1, so any text that appears comes from the selector.
        engine::Object* o = MakeLabel(-1);
        auto* sel = o->AddComponent<LocalizeLabelSelector>();
        sel->KeyZyrQira2 = 101;
        sel->KeyDivazudeDevud = 102;
        Frame();
        EXPECT_EQ(LabelOf(o).Text(), c.text);
        // Size 22 means the offset of 2 was added once; being localised by both the label and the
        // selector must not give 24.
        EXPECT_EQ(LabelOf(o).FontSize(), c.text == std::string("made with") ? 20 : 22) << "offsets once";
    }
}

TEST_F(LocalizeLabelTest, TheStageDescriptionFollowsTheTowerResult) {
    struct Case {
        const char* name;
        eGameType type;
        std::optional<int32_t> level;
        std::optional<int32_t> lastFail;
        const char* text;
    };
    // 101 stage, 102 tower start, 103 after a cleared stage, 104 after a failed one.
    const Case cases[] = {
        {"stage game", eGameType::ZyrQira2, 3, 1, "마도사"},
        {"stage game, nothing chosen", eGameType::ZyrQira2, std::nullopt, std::nullopt, "마도사"},
        {"tower, no level chosen", eGameType::DivazudeDevud, std::nullopt, 1, "전사"},
        {"tower, level 0", eGameType::DivazudeDevud, 0, 1, "전사"},
        {"tower, cleared", eGameType::DivazudeDevud, 4, 0, "궁수"},
        {"tower, failed", eGameType::DivazudeDevud, 4, 1, "마법검사"},
        {"tower, no result kept", eGameType::DivazudeDevud, 4, std::nullopt, "마법검사"},
    };
    Texts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppMgr::Instance()->ConfigData()->GameType = c.type;
        // Cleared so that a case without a level or result does not see the values of the case
        // before.
        params.clear();
        if (c.level) params["Select_StageLevel"] = *c.level;
        if (c.lastFail) params["LastTowerFail"] = *c.lastFail;
        // Made inactive because this selector chooses when it is activated, and its four ids have
        // to be set by then. Key 105 must not show, since the selector takes the label over.
        engine::Object* o = MakeLabel(105, false);
        auto* sel = o->AddComponent<LocalizeLabelSelector_StageDesc>();
        sel->KeyZyrQira2 = 101;
        sel->KeyDivazudeDevud = 102;
        sel->KeyDivazudeDevud_StageSuccess = 103;
        sel->KeyDivazudeDevud_StageFail = 104;
        o->SetActive(true);
        Frame();
        EXPECT_EQ(LabelOf(o).Text(), c.text);
        EXPECT_EQ(LabelOf(o).FontSize(), 22);
    }
}

TEST_F(LocalizeLabelTest, TheStageDescriptionTakesTheLabelOverAndChoosesOnEveryActivation) {
    Texts();
    AppMgr::Instance()->ConfigData()->GameType = eGameType::DivazudeDevud;
    engine::Object* o = MakeLabel(105);
    auto* sel = o->AddComponent<LocalizeLabelSelector_StageDesc>();
    // Adding the selector to an active object resets the key from 105 to -1 at once, before any
    // frame.
    EXPECT_EQ(o->GetComponent<FLocalizeLabel>()->Key, -1) << "the label does nothing by itself";
    sel->KeyDivazudeDevud = 102;
    sel->KeyDivazudeDevud_StageSuccess = 103;
    sel->KeyDivazudeDevud_StageFail = 104;
    Frame();
    // That first activation found no ids, and setting them afterwards does not make it choose
    // again.
    EXPECT_EQ(LabelOf(o).Text(), "made with") << "first activated before its ids were set";

    for (int run = 0; run < 3; ++run) {
        // The results go 0, 1, 0 while the level is 1, 2, 3, so the text changes from cleared to
        // failed and back to cleared.
        params["Select_StageLevel"] = run + 1;
        params["LastTowerFail"] = run % 2;
        // Switching off and on is what triggers a new choice; changing the parameters alone does
        // not.
        o->SetActive(false);
        o->SetActive(true);
        Frame();
        EXPECT_EQ(LabelOf(o).Text(), run % 2 ? "마법검사" : "궁수");
        EXPECT_EQ(LabelOf(o).FontSize(), 22) << "the offset is not added again on each activation";
        EXPECT_FLOAT_EQ(LabelOf(o).SpacingX(), 2.0f);
    }

    // Another game type leaves the label alone.
    AppMgr::Instance()->ConfigData()->GameType = static_cast<eGameType>(0);
    o->SetActive(false);
    // A stored failure would select text 104 in the tower, so the unchanged text shows that the
    // selector really stood aside.
    params["LastTowerFail"] = 1;
    o->SetActive(true);
    EXPECT_EQ(LabelOf(o).Text(), "궁수") << "the text of the last run stays";
    EXPECT_EQ(sel->ChooseKey(), std::nullopt);
}

}  // namespace
}  // namespace quor
