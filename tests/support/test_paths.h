#pragma once

#include <filesystem>
#include <string>

namespace testsupport {
// Root of the source tree (assets live below it).
std::filesystem::path SourceDir();
// A fresh, empty directory for one test's data; removed by the caller or left in the build tree.
std::filesystem::path FreshDir(const std::string& name);
}  // namespace testsupport
