/*
 * Plays input steps against the running app, taken from a file or from the standard input. Read
 * parses a file up front and the constructor queues its steps; for the standard input, Play picks
 * up new lines before each frame. Each turn of its loop reads, advances the step player and steps
 * one frame, until the steps are done, one fails or the app stops.
 */
#include "app/input_run.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/app_bootstrap.h"
#include "devtools/input_step_player.h"
#include "devtools/input_steps.h"

namespace quor {

engine::Expected<std::vector<InputStep>> InputRun::Read(const std::string& source) {
    if (source.empty() || source == kStandardInput) return std::vector<InputStep>();
    return InputSteps::Load(source);
}

// Members initialise in the header's order: player_ reads source_ after the move into it, and
// inputEnded_ reads fromStdin_.
InputRun::InputRun(AppBootstrap& app, std::string source, std::vector<InputStep> steps, std::FILE* out)
    : app_(app),
      source_(std::move(source)),
      out_(out),
      player_(std::make_unique<InputStepPlayer>(app.world(), source_, out)),
      fromStdin_(source_ == kStandardInput),
      inputEnded_(!fromStdin_) {
    for (auto& step : steps) player_->Add(std::move(step));
}

// Defined here, where InputStepPlayer is a complete type, as unique_ptr needs to delete it.
InputRun::~InputRun() = default;

void InputRun::ReadAvailable() {
    while (!inputEnded_) {
        pollfd fd{STDIN_FILENO, POLLIN, 0};
        // A timeout of 0 makes poll return at once, so a quiet input does not hold up the frame.
        const int ready = poll(&fd, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        char buf[4096];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            inputEnded_ = true;
            if (partial_.empty()) return;
            partial_ += '\n';  // the last line without its line break
        } else {
            partial_.append(buf, static_cast<std::size_t>(n));
        }
        // A read may end inside a line: "a\nb" yields the line "a" and leaves "b" in partial_ for
        // the next read or the end of the input.
        for (auto nl = partial_.find('\n'); nl != std::string::npos; nl = partial_.find('\n')) {
            const std::string line = partial_.substr(0, nl);
            partial_.erase(0, nl + 1);
            ++lineNumber_;
            auto step = InputSteps::ParseLine(line, lineNumber_);
            if (!step) {
                std::fprintf(out_, "quor: input %s:%d: %s (refused)\n", source_.c_str(), lineNumber_,
                             step.error().c_str());
                std::fflush(out_);
            } else if (*step) {
                player_->Add(std::move(**step));
            }
        }
    }
}

int InputRun::Play() {
    const auto finish = [&](int status, const std::string& line) {
        std::fprintf(out_, "%s\n", line.c_str());
        std::fflush(out_);
        return status;
    };
    for (;;) {
        ReadAvailable();
        if (!player_->Advance()) return finish(1, player_->failure());
        // An idle player alone does not end the run: while the standard input is open, more steps
        // may come.
        if (player_->Idle() && inputEnded_) {
            // One frame more, so that what the last step did is seen by a frame (its screens too).
            app_.StepFrame();
            return finish(0, "quor: input " + source_ + ": steps done");
        }
        if (!app_.StepFrame()) break;
    }
    if (const InputStep* left = player_->Current())
        return finish(1, "quor: input " + player_->Name(*left) + ": the run ended before this step");
    return finish(0, "quor: input " + source_ + ": the run ended");
}

}  // namespace quor
