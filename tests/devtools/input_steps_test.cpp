// The reader of the executable's input steps: every step kind, the refusals with their reasons,
// and the source and line of the first bad line.

#include <gtest/gtest.h>

#include <string>

#include "devtools/input_steps.h"
#include "engine/input/input_event.h"

namespace quor {
namespace {

using Kind = InputStep::Kind;

// Checks how lines of text become input steps, without a world or a player. ParseLine has three
// outcomes: an error, success without a step for a blank or comment line, and success with a step.
// Parse applies the same reading to a whole text and puts source and line before the error, and
// Load starts from a file. The tables pair a line with the fields or the reason expected of it, so
// a new step kind needs a row in both.
TEST(InputSteps, EachKindOfStepReadsWhatItNeeds) {
    // A field the step kind does not use is expected empty or 0. The micros hold whichever time
    // the kind has: the length of a wait or drag, the bound of a wait for an object, or the delay
    // before an event, so "0.25 touch" gives 250'000.
    struct Case {
        const char* line;
        Kind kind;
        const char* path;
        const char* value;
        std::int64_t micros;
    };
    const Case cases[] = {
        {"press UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/ExploreBtn", Kind::kPress,
         "UI Root/LobbyUIManager/LobbyMainPanel/RB/Root/ExploreBtn", "", 0},
        {"  press   UI Root/A B/C  ", Kind::kPress, "UI Root/A B/C", "", 0},
        {"type /damage 5", Kind::kType, "", "/damage 5", 0},
        {"type  two blanks", Kind::kType, "", " two blanks", 0},  // the text as written
        {"wait 1.5", Kind::kWait, "", "", 1'500'000},
        {"wait 0", Kind::kWait, "", "", 0},
        {"wait for UI Root/Popup", Kind::kWaitFor, "UI Root/Popup", "", InputStep::kDefaultBoundMicros},
        {"wait for UI Root/Popup within 2.5", Kind::kWaitFor, "UI Root/Popup", "", 2'500'000},
        {"check UI Root/Popup/Text = 강화 3", Kind::kCheck, "UI Root/Popup/Text", "강화 3", 0},
        {"check UI Root/Popup/Text = ", Kind::kCheck, "UI Root/Popup/Text", "", 0},  // an empty label
        {"check UI Root/Popup/Text ~ 강화", Kind::kHolds, "UI Root/Popup/Text", "강화", 0},
        {"labels UI Root/LobbyUIManager", Kind::kLabels, "UI Root/LobbyUIManager", "", 0},
        {"0.25 touch began 0 100 200", Kind::kEvent, "", "", 250'000},
        {"0 key down return", Kind::kEvent, "", "", 0},
        {"drag 640 150 640 500", Kind::kDrag, "", "", InputStep::kDefaultDragMicros},
        {"drag  -10.5 0  7 8   0.5", Kind::kDrag, "", "", 500'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The line number is only handed through to the step; 7 is used so that a default value
        // could not pass for it.
        auto step = InputSteps::ParseLine(c.line, 7);
        ASSERT_TRUE(step) << step.error();
        // The outer result says that the line was readable, the inner optional that it held a
        // step. Both must hold before the double dereference below.
        ASSERT_TRUE(step->has_value());
        const InputStep& s = **step;
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.path, c.path);
        EXPECT_EQ(s.value, c.value);
        EXPECT_EQ(s.micros, c.micros);
        EXPECT_EQ(s.line, 7);
    }
    // The table compares no event or drag points, so one line of each is read again for those
    // fields.
    auto key = InputSteps::ParseLine("0 key down return", 1);
    ASSERT_TRUE(key && *key);
    EXPECT_EQ((**key).event.kind, engine::InputEvent::Kind::kKey);
    EXPECT_EQ((**key).event.name, "return");
    EXPECT_TRUE((**key).event.down);
    auto drag = InputSteps::ParseLine("drag  -10.5 0  7 8   0.5", 1);
    ASSERT_TRUE(drag && *drag);
    EXPECT_EQ((**drag).from, glm::vec2(-10.5f, 0.0f));
    EXPECT_EQ((**drag).to, glm::vec2(7.0f, 8.0f));
    // These lines succeed without a step; treating them as errors would refuse any script with
    // comments or blank lines.
    for (const char* skipped : {"", "   ", "# a comment", "  # indented comment"}) {
        auto none = InputSteps::ParseLine(skipped, 1);
        ASSERT_TRUE(none) << none.error();
        EXPECT_FALSE(none->has_value()) << skipped;
    }
}

TEST(InputSteps, ABadLineIsRefusedWithItsReason) {
    struct Case {
        const char* line;
        const char* reason;
    };
    // Step names are case-sensitive, so "Press" is unknown. Numbers must be finite and in range:
    // nan, a wait of 1e7 s, a coordinate of 2e6 and a drag of 61 s are all refused. An empty text
    // is accepted after "=", where it means an empty label, but refused after "~".
    const Case cases[] = {
        {"click UI Root/Button", "unknown step \"click\""},
        {"Press UI Root/Button", "unknown step \"Press\""},
        {"press", "press needs a path"},
        {"labels", "labels needs a path"},
        {"type", "type needs a text"},
        {"type\t/killall", "type needs one blank before the text"},
        {"wait", "wait needs seconds"},
        {"wait -1", "wait needs seconds"},
        {"wait nan", "wait needs seconds"},
        {"wait 1e7", "wait needs seconds"},
        {"wait soon", "wait needs seconds"},
        {"wait for", "wait for needs a path"},
        {"wait for UI Root/A within x", "within needs seconds"},
        {"wait for UI Root/A within -2", "within needs seconds"},
        {"check UI Root/Text", "check needs \"PATH = TEXT\""},
        {"check  = text", "check needs a path"},
        {"check UI Root/Text ~ ", "check ~ needs a text"},
        {"0.5 touch began 0 100", "a touch needs finger, x and y"},
        {"0.5 jump", "unknown event \"jump\""},
        {"-1 key down a", "no time"},
        {"1e12 key down a", "time out of range"},
        {"0 key sideways a", "down or up"},
        {"drag 1 2 3", "drag needs X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 3 4 5 6", "drag needs X1 Y1 X2 Y2 [SECONDS]"},
        {"drag 1 2 x 4", "drag needs points of numbers"},
        {"drag 1 nan 3 4", "drag needs points of numbers"},
        {"drag 1 2 3 2e6", "drag needs points of numbers"},
        {"drag 1 2 3 4 61", "drag needs seconds from 0 to 60"},
        {"drag 1 2 3 4 -1", "drag needs seconds from 0 to 60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto step = InputSteps::ParseLine(c.line, 3);
        ASSERT_FALSE(step);
        // Only a part of the error is compared, so the words around the reason may change without
        // breaking the table.
        EXPECT_NE(step.error().find(c.reason), std::string::npos) << step.error();
    }
}

TEST(InputSteps, ATextIsReadWholeOrRefusedAtItsFirstBadLineWithSourceAndLine) {
    const auto good = InputSteps::Parse("# start\n\npress UI Root/A\r\nwait 1\n0 key down a", "a.txt");
    ASSERT_TRUE(good) << good.error();
    ASSERT_EQ(good->size(), 3u);
    EXPECT_EQ((*good)[0].line, 3);
    EXPECT_EQ((*good)[0].text, "press UI Root/A");
    EXPECT_EQ((*good)[2].line, 5);

    const auto bad = InputSteps::Parse("press UI Root/A\n\nfly away\nclick B\n", "scripts/b.txt");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "scripts/b.txt:3: unknown step \"fly\"");

    const auto missing = InputSteps::Load("/nonexistent/steps.txt");
    ASSERT_FALSE(missing);
    // A file that cannot be opened has no line to blame, so this error names only the path.
    EXPECT_EQ(missing.error(), "cannot open /nonexistent/steps.txt");
}

}  // namespace
}  // namespace quor
