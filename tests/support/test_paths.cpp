/*
 * Finds the source tree and makes per-test data folders, taking both places from environment
 * variables when set.
 */
#include "support/test_paths.h"

#include <unistd.h>
#include <cstdlib>

namespace testsupport {

std::filesystem::path SourceDir() {
    if (const char* s = std::getenv("QUOR_SOURCE_DIR")) return s;
    return std::filesystem::current_path();
}

std::filesystem::path FreshDir(const std::string& name) {
    std::filesystem::path base;
    if (const char* b = std::getenv("QUOR_BINARY_DIR")) {
        base = std::filesystem::path(b) / "test-data";
    } else {
        base = std::filesystem::temp_directory_path() / "quor-test-data";
    }
    // The process id keeps test processes running side by side apart.
    auto dir = base / (name + "-" + std::to_string(::getpid()));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Without an error code, this throws on failure.
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace testsupport
