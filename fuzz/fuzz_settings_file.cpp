// Arbitrary bytes as the settings file on disk: opened, read, changed and saved. The store never
// fails; whatever the file holds, the values set afterwards read back.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/settings.h"
#include "scratch_dir.h"

namespace {

std::filesystem::path Dir() {
    static const std::filesystem::path dir = FuzzScratchDir("settings");
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = Dir();
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(e.path(), ec);
    {
        std::ofstream out(dir / "settings.db", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto s = engine::Settings::Open(dir);
    (void)s->GetInt("KeyType");
    (void)s->GetString("KeyID");
    (void)s->GetFloat("Volume");
    s->SetInt("KeyType", 7);
    s->SetString("KeyID", "fuzz");
    (void)s->Save();
    if (s->GetInt("KeyType") != 7 || s->GetString("KeyID") != "fuzz") std::abort();
    return 0;
}
