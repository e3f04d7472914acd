/*
 * Checks a log that filters lines by its switches, keeps the newest ones in two bounded lists and
 * turns them into screen rows pass by pass. SetSwitches decides what Push and PushSpecial store;
 * DrawPass then lays the stored lines out and ages them by the seconds it is given, so time passes
 * here as an argument and not by a clock. The fixture tests work on a sink of their own. The QLOG
 * tests go through the process-wide sink, whose lines and switches outlive a test, so they clear
 * it and set its switches again before they end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/log_sink.h"
#include "core/qlog.h"

namespace quor {
namespace {

class LogSinkTest : public ::testing::Test {
protected:
    // The values are, in order: configured, pushLog, the highest level stored, and the one special
    // category stored. With these, each level up to Level3 and DamageInfo lines get through unless
    // a test sets other switches.
    LogSinkTest() { sink.SetSwitches({true, true, eLogLevel::Level3, eSpecialLog::DamageInfo}); }
    LogSink sink;
};

// The two flags are turned off one at a time while level and category would both be accepted, so
// each refusal can only come from the flag under test.
TEST_F(LogSinkTest, NothingIsStoredWithoutConfigurationOrWithTheSwitchOff) {
    sink.SetSwitches({false, true, eLogLevel::Level3, eSpecialLog::DamageInfo});
    EXPECT_FALSE(sink.Push("a", eLogLevel::Level1));
    EXPECT_FALSE(sink.PushSpecial("a", eSpecialLog::DamageInfo));
    sink.SetSwitches({true, false, eLogLevel::Level3, eSpecialLog::DamageInfo});
    EXPECT_FALSE(sink.Push("a", eLogLevel::Level1));
    EXPECT_FALSE(sink.PushSpecial("a", eSpecialLog::DamageInfo));
    EXPECT_TRUE(sink.Lines().empty());
    EXPECT_TRUE(sink.SpecialLines().empty());
}

// The threshold is inclusive: with Level1 set, a Level1 line is stored, while Level2 and Level3
// lie above it and Push reports false.
TEST_F(LogSinkTest, LevelsAboveTheConfiguredOneAreDropped) {
    sink.SetSwitches({true, true, eLogLevel::Level1, eSpecialLog::None});
    EXPECT_TRUE(sink.Push("one", eLogLevel::Level1));
    EXPECT_FALSE(sink.Push("two", eLogLevel::Level2));
    EXPECT_FALSE(sink.Push("three", eLogLevel::Level3));
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].log, "one");
}

TEST_F(LogSinkTest, ColourAndDurationByLevel) {
    sink.Push("r", eLogLevel::Level1);
    sink.Push("g", eLogLevel::Level2);
    sink.Push("w", eLogLevel::Level3);
    sink.PushSpecial("y", eSpecialLog::DamageInfo);
    auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 3u);
    // The parentheses around the colour keep the preprocessor from splitting the braced list into
    // several macro arguments at its commas.
    EXPECT_EQ(lines[0].m_color, (LogString::Color{1, 0, 0, 1}));
    EXPECT_EQ(lines[0].duration, 50.0f);
    EXPECT_EQ(lines[1].m_color, (LogString::Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(lines[1].duration, 50.0f);
    EXPECT_EQ(lines[2].m_color, (LogString::Color{1, 1, 1, 1}));
    EXPECT_EQ(lines[2].duration, 10.0f);
    for (const auto& l : lines) EXPECT_EQ(l.alpha, 1.0f);
    auto special = sink.SpecialLines();
    ASSERT_EQ(special.size(), 1u);
    // The green and blue parts are 235/255 and 4/255 written to float precision, because the
    // colours are compared exactly.
    EXPECT_EQ(special[0].m_color, (LogString::Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_EQ(special[0].duration, 10.0f);
}

// One line more than fits goes into each list: 21 into 20 pushes out n0, and 16 into 15 pushes out
// s0. The bounds are written as numbers here, so a change to either limit has to be made in this
// test too.
TEST_F(LogSinkTest, ListsAreBoundedOldestFirstOut) {
    for (int i = 0; i < 21; ++i) sink.Push("n" + std::to_string(i), eLogLevel::Level3);
    for (int i = 0; i < 16; ++i) sink.PushSpecial("s" + std::to_string(i), eSpecialLog::DamageInfo);
    auto lines = sink.Lines();
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().log, "n1");
    EXPECT_EQ(lines.back().log, "n20");
    auto special = sink.SpecialLines();
    ASSERT_EQ(special.size(), 15u);
    EXPECT_EQ(special.front().log, "s1");
    EXPECT_EQ(special.back().log, "s15");
}

// A special line is matched by equality with the one configured category, not by a threshold, so
// of the two pushes only the AutoPlay line remains.
TEST_F(LogSinkTest, SpecialLinesOfAnotherCategoryAreDroppedWhateverTheLevel) {
    sink.SetSwitches({true, true, eLogLevel::None, eSpecialLog::AutoPlay});
    EXPECT_FALSE(sink.PushSpecial("x", eSpecialLog::DamageInfo));
    EXPECT_TRUE(sink.PushSpecial("y", eSpecialLog::AutoPlay));  // the level threshold does not apply
    EXPECT_EQ(sink.SpecialLines().size(), 1u);
}

TEST_F(LogSinkTest, LinesLastTheirDurationThenFadeOverOneSecond) {
    sink.Push("red", eLogLevel::Level1);
    sink.Push("white", eLogLevel::Level3);
    const float dt = 0.5f;
    int passesWithWhite = 0, passesWithRed = 0;
    for (int pass = 0; pass < 200; ++pass) {
        // The arguments are the seconds to age by, the row width, the row height and the width
        // counted per character.
        auto rows = sink.DrawPass(dt, 1000, 24, 17);
        for (const auto& r : rows) {
            if (r.text == "white") ++passesWithWhite;
            if (r.text == "red") ++passesWithRed;
        }
    }
    // 10 s of duration and 1 s of fading at 0.5 s a pass: 20 + 2 passes.
    EXPECT_EQ(passesWithWhite, 22);
    // 50 s of duration at 0.5 s a pass is 100 passes, plus 2 for the fade. The 200 passes cover
    // 100 s, well past the 51 s this line lives, so the list ends up empty.
    EXPECT_EQ(passesWithRed, 102);
    EXPECT_TRUE(sink.Lines().empty());
}

// When a line is removed the pass stops there, so the lines behind it miss one pass of drawing and
// show up again in the next.
TEST_F(LogSinkTest, RemovingAFadedLineEndsThatPass) {
    sink.Push("first", eLogLevel::Level3);
    for (int i = 0; i < 21; ++i) sink.DrawPass(0.5f, 1000, 24, 17);  // 10 s + 0.5 s of fading
    sink.Push("second", eLogLevel::Level3);
    auto rows = sink.DrawPass(0.5f, 1000, 24, 17);  // "first" fades out here
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "first");
    // A row carries the alpha from before the pass ages it. Pass 21 draws 1 and leaves 0.5; pass
    // 22 draws that 0.5, brings it to 0 and removes the line.
    EXPECT_EQ(rows[0].color.a, 0.5f);
    rows = sink.DrawPass(0.5f, 1000, 24, 17);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "second");
}

// Ordinary rows start at y 60 and advance by 20. The long line starts at 80 and takes two steps,
// which moves the next one to 120 instead of 100. Special rows come after the ordinary ones in the
// result and have a block of their own from y 200. A pass of 0 seconds keeps ageing out of it.
TEST_F(LogSinkTest, LayoutRowsAndLongLines) {
    sink.Push("short", eLogLevel::Level3);
    sink.Push(std::string(100, 'x'), eLogLevel::Level3);  // 100 x 17 >= 1000 + 400: two rows
    sink.Push("after", eLogLevel::Level3);
    sink.PushSpecial("s0", eSpecialLog::DamageInfo);
    sink.PushSpecial("s1", eSpecialLog::DamageInfo);
    auto rows = sink.DrawPass(0.0f, 1000, 24, 17);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].y, 60.0f);
    EXPECT_EQ(rows[1].y, 80.0f);
    EXPECT_EQ(rows[2].y, 120.0f);
    EXPECT_EQ(rows[2].x, 30.0f);
    EXPECT_EQ(rows[3].y, 200.0f);
    EXPECT_EQ(rows[4].y, 220.0f);
    EXPECT_EQ(rows[0].width, 1000.0f);
    EXPECT_EQ(rows[0].height, 24.0f);
}

TEST_F(LogSinkTest, NothingIsDrawnOrAgedWhileTheSwitchIsOff) {
    sink.Push("a", eLogLevel::Level3);
    sink.SetSwitches({true, false, eLogLevel::Level3, eSpecialLog::None});
    // 100 s would outlast both the duration and the fade, so the untouched 10 s below shows that
    // the pass left the line alone.
    EXPECT_TRUE(sink.DrawPass(100.0f, 1000, 24, 17).empty());
    EXPECT_EQ(sink.Lines().at(0).duration, 10.0f);
}

// A pass written into the rows of the previous one (as the overlay keeps them) gives the rows a
// fresh pass gives: fewer as lines fade out, other texts, none with the switch off.
TEST_F(LogSinkTest, APassIntoKeptRowsReplacesThem) {
    LogSink fresh;
    fresh.SetSwitches({true, true, eLogLevel::Level3, eSpecialLog::DamageInfo});
    // Both sinks get the same pushes, so the only difference left is whether the rows go into a
    // kept vector or a new one.
    const auto push = [&](const std::string& text, bool special) {
        for (LogSink* s : {&sink, &fresh})
            special ? s->PushSpecial(text, eSpecialLog::DamageInfo) : s->Push(text, eLogLevel::Level3);
    };
    // A failed ASSERT_EQ returns from this lambda only, which stops the indexing past the shorter
    // vector while the test itself goes on.
    const auto same = [](const std::vector<LogSink::Row>& a, const std::vector<LogSink::Row>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].text, b[i].text);
            EXPECT_EQ(a[i].y, b[i].y);
            EXPECT_EQ(a[i].color.a, b[i].color.a);
            EXPECT_EQ(a[i].special, b[i].special);
        }
    };
    // Three rows, one with an old text, meet a first pass that yields two: the vector has to
    // shrink and the old text has to be overwritten.
    std::vector<LogSink::Row> kept(3);
    kept[0].text = "left over";
    push("first line, long enough to leave the short string room", false);
    push("s", true);
    for (int pass = 0; pass < 30; ++pass) {
        // Later pushes make the row count rise again, and the first line is gone after 22 of the
        // 30 passes, so the kept rows both grow and shrink.
        if (pass == 5) push(std::string(100, 'x'), false);
        if (pass == 12) push("special", true);
        sink.DrawPass(0.5f, 1000, 24, 17, kept);
        SCOPED_TRACE(pass);
        // The second sink is drawn with the same time step on every turn; otherwise the two would
        // age apart.
        same(kept, fresh.DrawPass(0.5f, 1000, 24, 17));
    }
    sink.SetSwitches({true, false, eLogLevel::Level3, eSpecialLog::None});
    sink.DrawPass(0.5f, 1000, 24, 17, kept);
    EXPECT_TRUE(kept.empty());
}

// Length is neither bytes nor code points. Three Hangul syllables take nine UTF-8 bytes but three
// units; the four-byte sequence is one code point outside the basic plane and needs a surrogate
// pair, hence 2.
TEST(LogSinkLength, CountsUtf16Units) {
    EXPECT_EQ(LogSink::DisplayLength("abc"), 3u);
    EXPECT_EQ(LogSink::DisplayLength("인첸트"), 3u);
    EXPECT_EQ(LogSink::DisplayLength("\xF0\x9F\x98\x80"), 2u);
}

TEST_F(LogSinkTest, ListenersSeeStoredLinesOnly) {
    std::vector<std::string> seen;
    // The text is copied out of the view at once, so the check at the end does not rely on the
    // memory behind it.
    int id = sink.AddListener([&](std::string_view t, eLogLevel, eSpecialLog) { seen.emplace_back(t); });
    sink.Push("kept", eLogLevel::Level2);
    sink.SetSwitches({true, true, eLogLevel::Level1, eSpecialLog::None});
    sink.Push("dropped", eLogLevel::Level2);
    sink.RemoveListener(id);
    // Level1 passes the switches in force, so this line is missing from the list only because the
    // listener was removed.
    sink.Push("after removal", eLogLevel::Level1);
    EXPECT_EQ(seen, (std::vector<std::string>{"kept"}));
}

TEST_F(LogSinkTest, PushesFromManyThreadsWhileDrawing) {
    std::atomic<int> heard{0};
    sink.AddListener([&](std::string_view, eLogLevel, eSpecialLog) { heard.fetch_add(1); });
    std::vector<std::thread> threads;
    // Each thread captures its own copy of t, since the loop goes on changing the variable.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                sink.Push("t" + std::to_string(t), eLogLevel::Level1);
                sink.PushSpecial("s", eSpecialLog::DamageInfo);
            }
        });
    // The 200 passes age the lines by 2 s in total, less than the 10 s of the shortest-lived ones.
    // Nothing fades out, and both lists must be exactly full at the end.
    for (int i = 0; i < 200; ++i) {
        auto rows = sink.DrawPass(0.01f, 1000, 24, 17);
        EXPECT_LE(rows.size(), LogSink::kMaxLines + LogSink::kMaxSpecialLines);
    }
    for (auto& th : threads) th.join();
    // 4 threads x 500 rounds x 2 pushes = 4000. Lines pushed out of a full list later were still
    // stored and heard once.
    EXPECT_EQ(heard.load(), 4000);
    EXPECT_EQ(sink.Lines().size(), 20u);
    EXPECT_EQ(sink.SpecialLines().size(), 15u);
}

// Each switch set after another reads back as set and decides what is stored, also where the
// two differ in one field only, where a set repeats the last one, and for values out of the
// enumerations' ranges (which must not pass for others).
TEST(LogSinkSwitches, EachSetAfterAnotherIsTheOneInForce) {
    using S = LogSink::Switches;
    // The casts build values that no enumerator has. Cut down to one byte, 256 would read as 0, so
    // the sink has to keep and compare the full value.
    const auto level = [](int v) { return static_cast<eLogLevel>(v); };
    const auto special = [](int v) { return static_cast<eSpecialLog>(v); };
    const std::vector<S> sets = {
        {},
        {true, true, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, true, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, false, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, true, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {false, true, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, true, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, false, eLogLevel::Level3, eSpecialLog::DamageInfo},
        {true, true, eLogLevel::Level1, eSpecialLog::DamageInfo},
        {true, true, eLogLevel::Level1, eSpecialLog::AutoPlay},
        {true, true, level(256), eSpecialLog::None},
        {true, true, eLogLevel::None, eSpecialLog::Test},
        {true, true, level(256), eSpecialLog::None},
        {true, true, level(-1), special(-1)},
        {true, true, level(3), special(1 << 20)},
        {true, true, eLogLevel::Level3, eSpecialLog::None},
        {},
    };
    LogSink sink;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(i);
        const S& s = sets[i];
        sink.SetSwitches(s);
        const S read = sink.GetSwitches();
        EXPECT_EQ(read.configured, s.configured);
        EXPECT_EQ(read.pushLog, s.pushLog);
        EXPECT_EQ(read.logLevel, s.logLevel);
        EXPECT_EQ(read.specialLog, s.specialLog);
        const bool on = s.configured && s.pushLog;
        for (const eLogLevel l : {eLogLevel::Level1, eLogLevel::Level2, eLogLevel::Level3})
            EXPECT_EQ(sink.Accepts(l), on && static_cast<int>(l) <= static_cast<int>(s.logLevel));
        for (const eSpecialLog c : {eSpecialLog::None, eSpecialLog::Test, eSpecialLog::AutoPlay})
            EXPECT_EQ(sink.AcceptsSpecial(c), on && c == s.specialLog);
        // Clear drops the lines but leaves the switches, so the push after it is still judged by
        // the set of this round.
        sink.Clear();
        EXPECT_EQ(sink.Push("line", eLogLevel::Level1),
                  on && static_cast<int>(eLogLevel::Level1) <= static_cast<int>(s.logLevel));
    }
}

TEST(LogSinkGlobal, QlogFormatsIntoTheProcessSink) {
    auto& sink = LogSink::Instance();
    // The process sink is shared with the other tests, so its switches are saved here and put back
    // at the end.
    const auto saved = sink.GetSwitches();
    sink.Clear();
    sink.SetSwitches({true, true, eLogLevel::Level2, eSpecialLog::None});
    QLOG(Level2, " not find battlemanager stage level:{}", 5);
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].log, " not find battlemanager stage level:5");
    sink.Clear();
    sink.SetSwitches(saved);
}

}  // namespace
}  // namespace quor

namespace quor {
namespace {

// Counts how often it is formatted.
struct Counted {
    // A pointer, so that the count lands in the test's variable even though the argument is passed
    // as const.
    int* formats;
};

}  // namespace
}  // namespace quor

// A specialization of a template of fmt cannot be declared inside quor, which is why both
// namespaces are closed above and opened again below. Parsing of the braces is inherited from the
// int formatter.
template <>
struct fmt::formatter<quor::Counted> : fmt::formatter<int> {
    auto format(const quor::Counted& c, fmt::format_context& ctx) const {
        ++*c.formats;
        return fmt::formatter<int>::format(*c.formats, ctx);
    }
};

namespace quor {
namespace {

// The arguments must not be formatted unless the line will be stored. The counter rises by one per
// formatting, so the difference around each macro shows whether it happened, and that it happened
// just once.
TEST(QLog, ALineTheLogWouldNotStoreIsNotFormatted) {
    LogSink& sink = LogSink::Instance();
    sink.Clear();
    int formats = 0;
    const Counted counted{&formats};
    struct Case {
        LogSink::Switches switches;
        bool stored;
    };
    const Case cases[] = {
        {{false, true, eLogLevel::Level3, eSpecialLog::None}, false},  // no configuration yet
        {{true, false, eLogLevel::Level3, eSpecialLog::None}, false},  // the log is off
        {{true, true, eLogLevel::Level2, eSpecialLog::None}, false},   // above the configured level
        {{true, true, eLogLevel::Level3, eSpecialLog::None}, true},
    };
    for (const auto& c : cases) {
        sink.SetSwitches(c.switches);
        const int before = formats;
        QLOG(Level3, "value {}", counted);
        EXPECT_EQ(formats - before, c.stored ? 1 : 0);
        const int specialBefore = formats;
        QLOG_SPECIAL(DamageInfo, "damage {}", counted);
        EXPECT_EQ(formats, specialBefore) << "another special category is not formatted either";
    }
    // Of the four rounds only the last one stores its line.
    EXPECT_EQ(sink.Lines().size(), 1u);
    sink.SetSwitches({true, true, eLogLevel::Level1, eSpecialLog::DamageInfo});
    QLOG_SPECIAL(DamageInfo, "damage {}", counted);
    EXPECT_EQ(sink.SpecialLines().size(), 1u);
    // Leaves the shared sink empty and with default switches for whichever test runs next.
    sink.Clear();
    sink.SetSwitches({});
}

}  // namespace
}  // namespace quor
