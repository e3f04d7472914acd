#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

// A scratch folder of this fuzzing process, memory-backed when the system has /dev/shm (targets
// that write a file per input would otherwise wear the disk), made once per name.
inline std::filesystem::path FuzzScratchDir(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    auto dir = base / ("quor-fuzz-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir, ec);
    return dir;
}
