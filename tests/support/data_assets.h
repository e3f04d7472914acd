#pragma once

// Reads the data set's assets straight from assets/bundles/system/ in the source tree.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/test_paths.h"

namespace datatest {

inline std::string ReadSystemAsset(const std::string& file) {
    const auto path = testsupport::SourceDir() / "assets" / "bundles" / "system" / file;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot open " << path;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Loads one table asset of the data set and fails the test with the loader's reason if refused.
template <class Table>
std::unique_ptr<Table> LoadSystemTable(const std::string& file) {
    auto result = Table::Load(ReadSystemAsset(file), "System/" + file);
    EXPECT_TRUE(result.ok()) << result.error.Describe();
    return std::move(result.table);
}

}  // namespace datatest
