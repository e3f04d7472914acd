#pragma once

namespace engine {

// Application-wide switches of one world: the quit request and the frame settings the app
// manager writes. Pacing itself reads the clock's target frame rate.
class Application {
public:
    void RequestQuit() { quit_requested_ = true; }
    bool QuitRequested() const { return quit_requested_; }

    int VSyncCount() const { return vsync_count_; }
    void SetVSyncCount(int n) { vsync_count_ = n < 0 ? 0 : n; }
    bool RunInBackground() const { return run_in_background_; }
    void SetRunInBackground(bool b) { run_in_background_ = b; }

private:
    bool quit_requested_ = false;
    int vsync_count_ = 1;
    bool run_in_background_ = false;
};

}  // namespace engine
