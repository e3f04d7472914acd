#pragma once

// Facts about the device the client runs on, and the requests it makes of it. Nothing here touches
// the real system: a quit request, an opened address and a permission request are recorded for the
// main loop and for tests to read. The app fills the facts at start-up (options, screen size);
// tests install their own instance.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class OperatingSystem { Linux, Android, IOS, Windows, MacOS };

// "Linux", "Android", "iOS", "Windows", "macOS".
std::string_view OperatingSystemName(OperatingSystem os);

class Platform {
public:
    Platform() = default;

    // -- facts --
    bool is_editor() const { return editor_; }
    void set_editor(bool editor) { editor_ = editor; }
    OperatingSystem os() const { return os_; }
    std::string_view os_name() const { return OperatingSystemName(os_); }
    void set_os(OperatingSystem os) { os_ = os; }
    bool IsAndroid() const { return os_ == OperatingSystem::Android; }
    bool IsIOS() const { return os_ == OperatingSystem::IOS; }

    // The device's unique identifier; empty when the device gives none.
    const std::string& device_unique_identifier() const { return device_id_; }
    void set_device_unique_identifier(std::string id) { device_id_ = std::move(id); }

    int screen_width() const { return screen_width_; }
    int screen_height() const { return screen_height_; }
    // Sizes below 1 are raised to 1, so a ratio of the two never divides by zero.
    void set_screen_size(int width, int height);

    // -- requests --
    // Asks the application to end; the main loop reads quit_requested() and stops.
    void Quit() { ++quit_requests_; }
    bool quit_requested() const { return quit_requests_ > 0; }
    int quit_requests() const { return quit_requests_; }

    // Records the address; nothing is opened.
    void OpenURL(std::string_view url) { opened_urls_.emplace_back(url); }
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }

    void set_keep_screen_awake(bool awake) { keep_screen_awake_ = awake; }
    bool keep_screen_awake() const { return keep_screen_awake_; }

    // Runtime permissions: a request is recorded and grants nothing by itself; the granted set is
    // what the device (or a test) allows.
    bool HasPermission(std::string_view name) const;
    void RequestPermission(std::string_view name) { requested_permissions_.emplace_back(name); }
    const std::vector<std::string>& requested_permissions() const { return requested_permissions_; }
    void GrantPermission(std::string_view name) { granted_.emplace(name); }
    void RevokePermission(std::string_view name);

private:
    bool editor_ = false;
    OperatingSystem os_ = OperatingSystem::Linux;
    std::string device_id_;
    int screen_width_ = 1280;
    int screen_height_ = 720;
    int quit_requests_ = 0;
    std::vector<std::string> opened_urls_;
    bool keep_screen_awake_ = false;
    std::vector<std::string> requested_permissions_;
    std::set<std::string, std::less<>> granted_;
};

// The process-wide platform. Until one is installed it is a default Platform (Linux device,
// 1280 x 720, not the editor). The installer keeps ownership; nullptr goes back to the default.
Platform& CurrentPlatform();
void SetCurrentPlatform(Platform* platform);

// Installs a platform for the lifetime of a scope (tests) and puts the previous one back.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform* previous_;
};

}  // namespace engine
