#pragma once

#include <filesystem>
#include <system_error>

namespace engine {

// The data directory holds the device key and the player's caches: what the client makes there is
// readable by its own user only. Folders it creates are 0700, files 0600.

// Creates the folder and any missing parents; the ones it creates are private to the user. An
// existing folder keeps its permissions. Returns false (ec set) when the folder cannot be made.
bool CreatePrivateDirectories(const std::filesystem::path& dir, std::error_code& ec);

// Makes an existing file readable and writable by its user only.
void MakePrivateFile(const std::filesystem::path& file, std::error_code& ec);

}  // namespace engine
