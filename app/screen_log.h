#pragma once

// `quor --screens`: a line each time the set of open screens changes, one for each screen that
// opened or closed ("quor: screen open UI Root/LobbyUIManager/LobbyMainPanel", "quor: screen
// closed ..."). A screen is an FComponent registered with a live FManager, open while its object
// is active in the hierarchy.

#include <cstdio>
#include <string>
#include <vector>

namespace quor {

class ScreenLog {
public:
    explicit ScreenLog(std::FILE* out) : out_(out) {}
    // Compares the open screens with the last look and prints the changes.
    void Look();

private:
    std::FILE* out_;
    std::vector<std::string> open_;  // sorted
};

}  // namespace quor
