#pragma once

// `quor --input FILE`: the run plays the file's input steps (devtools/input_steps.cpp has the
// grammar) from its start and ends one frame after they are done. `quor --input -` reads the steps from the
// standard input as they come, on a loop paced to real time; the end of the input ends the run.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/expected.h"

namespace quor {

class AppBootstrap;
class InputStepPlayer;
struct InputStep;

class InputRun {
public:
    static constexpr const char* kStandardInput = "-";

    // The steps of a file, read before the run starts: "FILE:LINE: reason" for a bad line. The
    // standard input (and no source) gives no steps here: they are read as the run goes.
    static engine::Expected<std::vector<InputStep>> Read(const std::string& source);

    InputRun(AppBootstrap& app, std::string source, std::vector<InputStep> steps, std::FILE* out);
    ~InputRun();
    InputRun(const InputRun&) = delete;
    InputRun& operator=(const InputRun&) = delete;

    // Runs frames until every step is done (and, from the standard input, the input ended) or the
    // run's length is reached. 0 when the steps were done; 1 when one failed or the run ended
    // before them, with the line that says so.
    int Play();

private:
    // Takes what the standard input holds without waiting; lines become steps, a bad line is
    // refused with its reason and the run goes on.
    void ReadAvailable();

    AppBootstrap& app_;
    std::string source_;
    std::FILE* out_;
    std::unique_ptr<InputStepPlayer> player_;
    bool fromStdin_ = false;
    bool inputEnded_ = true;
    std::string partial_;  // the standard input's text after its last line break
    int lineNumber_ = 0;
};

}  // namespace quor
