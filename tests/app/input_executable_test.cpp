// The executable's input steps from outside: a bad line refused before the run (exit 2, the data
// directory untouched), a failed press naming its step and the open screens (exit 1, the stored
// settings kept), and the steps read from the standard input as they come.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/executable_run.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;

using Ran = testsupport::ExecutableRun;

fs::path Quor() { return testsupport::QuorExecutable(); }

// The shared options come first and the caller's args follow, so every run in these tests is
// offline with the same seed. A test passes stdinText only when its args name "-" as the input.
Ran RunQuor(const std::string& args, const std::string& stdinText = "") {
    return testsupport::RunQuorExecutable("--offline --seed 7 --log-level 0 " + args, stdinText);
}

// The stream is a temporary that closes at the end of its statement, so the whole text is on disk
// before the path is handed to a run. Writing the same name again replaces the old text, and
// binary mode keeps line ends as given.
fs::path Write(const fs::path& dir, const std::string& name, const std::string& text) {
    const fs::path file = dir / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

// Every file below the directory with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    // A map keyed by relative path compares equal whatever order the directory is walked in.
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        // Directories are skipped, so a new empty one would not show up in a comparison.
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        out[fs::relative(e.path(), dir).string()] = text.str();
    }
    return out;
}

// The title's two first-run questions answered, then the start pressed: on the account list.
constexpr const char* kToAccounts =
    "wait for UI Root/Title/YesNoNoticePopup/BtnOK\n"
    "press UI Root/Title/YesNoNoticePopup/BtnOK\n"
    "wait 1\n"
    "wait for UI Root/Title/YesNoNoticePopup/BtnOK\n"
    "press UI Root/Title/YesNoNoticePopup/BtnOK\n"
    "wait for UI Root/Title/TouchtoStart\n"
    "press UI Root/Title/BtnStart\n"
    "wait for UI Root/LobbyUIManager/AccountListPopup/List/1\n";

class InputExecutable : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so the tests need no check
        // of their own.
        if (Quor().empty() || !fs::exists(Quor())) GTEST_SKIP() << "the executable is not built";
    }
};

TEST_F(InputExecutable, ABadLineIsRefusedBeforeTheRunWithFileLineAndReason) {
    const fs::path dir = testsupport::FreshDir("input-executable-refused");
    struct Case {
        const char* text;
        const char* line;  // after "quor: FILE:"
    };
    const Case cases[] = {
        {"# start\npress UI Root/Title/BtnStart\nclick UI Root/Title/BtnStart\n",
         "3: unknown step \"click\""},
        {"wait for\n", "1: wait for needs a path"},
        {"\n\n0.5 touch began 0 100\n", "3: a touch needs finger, x and y"},
        {"wait -2\n", "1: wait needs seconds from 0 to 1000000, or \"for PATH\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path script = Write(dir, "bad.txt", c.text);
        // The cases share this path and nothing creates it beforehand, so its mere existence after
        // a run shows that the run wrote something.
        const fs::path data = dir / "data";
        const Ran ran = RunQuor("--data-dir " + data.string() + " --input " + script.string());
        EXPECT_EQ(ran.status, 2) << ran.out;
        // The closing line end pins the reason as the end of the message; extra words after it
        // would fail the match.
        EXPECT_NE(ran.out.find("quor: " + script.string() + ":" + c.line + "\n"), std::string::npos)
            << ran.out;
        EXPECT_EQ(ran.out.find("quor: run ended"), std::string::npos) << "the run did not start";
        EXPECT_FALSE(fs::exists(data)) << "nothing was written";
    }
    // A script that cannot be opened gives the same status 2 as one with a bad line.
    const Ran missing = RunQuor("--input " + (dir / "none.txt").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.out.find("quor: cannot open " + (dir / "none.txt").string()), std::string::npos);
}

TEST_F(InputExecutable, AFailedPressNamesItsStepAndTheOpenScreensAndTheDataDirectoryKeepsWhatItHeld) {
    const fs::path dir = testsupport::FreshDir("input-executable-failed");
    const fs::path data = dir / "data";
    // A first run answers the title's first-run questions, which the settings keep.
    const fs::path first = Write(dir, "first.txt", kToAccounts);
    const Ran answered = RunQuor("--data-dir " + data.string() + " --input " + first.string());
    // An assertion, since the snapshot and both later runs build on the settings this run leaves.
    ASSERT_EQ(answered.status, 0) << answered.out;
    const auto held = Contents(data);

    // Refused before the run: not a byte changes.
    const fs::path bad = Write(dir, "bad.txt", "press\n");
    // A press without a path is malformed, so the script is refused with 2, unlike a well-formed
    // press that finds no object, which ends with 1.
    EXPECT_EQ(RunQuor("--data-dir " + data.string() + " --input " + bad.string()).status, 2);
    EXPECT_EQ(Contents(data), held);

    // A press on a missing widget: exit 1 with the step and the screens.
    const fs::path failing = Write(dir, "failing.txt",
                                   "wait for UI Root/Title/TouchtoStart\n"
                                   "press UI Root/Title/BtnStart\n"
                                   "wait for UI Root/LobbyUIManager/AccountListPopup/List/1\n"
                                   "wait 1\n"
                                   "press UI Root/LobbyUIManager/AccountListPopup/Nowhere\n"
                                   "press UI Root/LobbyUIManager/AccountListPopup/List/1\n");
    const Ran failed = RunQuor("--data-dir " + data.string() + " --input " + failing.string());
    EXPECT_EQ(failed.status, 1) << failed.out;
    // The number 5 is the line of the Nowhere press in the script, and the message repeats the
    // step's own text before giving the reason.
    EXPECT_NE(failed.out.find("quor: input " + failing.string() +
                              ":5: press UI Root/LobbyUIManager/AccountListPopup/Nowhere: no object at "
                              "\"UI Root/LobbyUIManager/AccountListPopup/Nowhere\"; open screens: "
                              "[UI Root/LobbyUIManager/AccountListPopup]\n"),
              std::string::npos)
        << failed.out;
    EXPECT_NE(failed.out.find("quor: run ended"), std::string::npos) << "the run ends as usual";

    // The answers are still there: the title asks nothing and offers the start at once.
    const fs::path again = Write(dir, "again.txt", "wait for UI Root/Title/TouchtoStart within 10\n");
    // This script presses no BtnOK, so status 0 means the start was reached without answering a
    // question.
    const Ran asked = RunQuor("--data-dir " + data.string() + " --input " + again.string());
    EXPECT_EQ(asked.status, 0) << asked.out;
}

TEST_F(InputExecutable, TheStandardInputIsReadAsItComesAndItsEndEndsTheRun) {
    const fs::path data = testsupport::FreshDir("input-executable-stdin") / "data";
    const Ran ran = RunQuor("--screens --data-dir " + data.string() + " --input -",
                            "wait for UI Root/Title/YesNoNoticePopup/BtnOK\\nfly\\n"
                            "press UI Root/Title/YesNoNoticePopup/BtnOK\\nwait 0.2\\n");
    // Unlike in a script file, an unknown step here is reported as refused while the steps after
    // it still run, so the status stays 0.
    EXPECT_EQ(ran.status, 0) << ran.out;
    EXPECT_NE(ran.out.find("quor: input -:2: unknown step \"fly\" (refused)\n"), std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("quor: input -: steps done\n"), std::string::npos) << ran.out;

    // The run lasts 0.5 seconds and the step wants 30, so the step is still pending at the end;
    // that counts as a failure with status 1.
    const Ran cut = RunQuor("--seconds 0.5 --data-dir " + data.string() + " --input -", "wait 30\\n");
    EXPECT_EQ(cut.status, 1) << cut.out;
    EXPECT_NE(cut.out.find("quor: input -:1: wait 30: the run ended before this step"), std::string::npos)
        << cut.out;
}

}  // namespace
