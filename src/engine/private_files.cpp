/*
 * Gives folders and files owner-only permissions, reporting filesystem failures through the error
 * code.
 */
#include "engine/private_files.h"

#include <vector>

namespace engine {

namespace fs = std::filesystem;

bool CreatePrivateDirectories(const fs::path& dir, std::error_code& ec) {
    ec.clear();
    if (dir.empty()) return true;
    // The missing folders, deepest first.
    std::vector<fs::path> missing;
    // With only a existing, a/b/c collects a/b/c and then a/b.
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        if (ec) return false;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    if (ec) return false;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        fs::create_directory(*it, ec);
        if (ec) return false;
        // Set before the next folder is made inside this one; folders the walk found existing keep
        // their permissions.
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, ec);
        if (ec) return false;
    }
    // A path that already exists skips both loops, so a plain file there is caught here.
    if (!fs::is_directory(dir, ec)) {
        if (!ec) ec = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    return true;
}

void MakePrivateFile(const fs::path& file, std::error_code& ec) {
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
}

}  // namespace engine
