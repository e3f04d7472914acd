/*
 * Keeps one process-wide pointer to the platform in use, which CurrentPlatform reads,
 * SetCurrentPlatform replaces and ScopedPlatform swaps for a scope. The pointer owns nothing, so
 * an installed platform must outlive its use.
 */
#include "engine/platform.h"

#include <algorithm>

namespace engine {
namespace {
Platform* g_installed = nullptr;
}

std::string_view OperatingSystemName(OperatingSystem os) {
    switch (os) {
        case OperatingSystem::Linux:
            return "Linux";
        case OperatingSystem::Android:
            return "Android";
        case OperatingSystem::IOS:
            return "iOS";
        case OperatingSystem::Windows:
            return "Windows";
        case OperatingSystem::MacOS:
            return "macOS";
    }
    return "Linux";
}

void Platform::set_screen_size(int width, int height) {
    screen_width_ = std::max(width, 1);
    screen_height_ = std::max(height, 1);
}

bool Platform::HasPermission(std::string_view name) const { return granted_.find(name) != granted_.end(); }

void Platform::RevokePermission(std::string_view name) {
    // The set's transparent comparison looks up a string_view without building a string; a name
    // not granted is ignored.
    auto it = granted_.find(name);
    if (it != granted_.end()) granted_.erase(it);
}

Platform& CurrentPlatform() {
    static Platform fallback;
    return g_installed ? *g_installed : fallback;
}

void SetCurrentPlatform(Platform* platform) { g_installed = platform; }

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(g_installed) { g_installed = &platform; }

// Nested scopes must end in reverse order, as each restores what it found, null included.
ScopedPlatform::~ScopedPlatform() { g_installed = previous_; }

}  // namespace engine
