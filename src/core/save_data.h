#pragma once

#include <string>

namespace engine {
class Settings;
}

namespace quor {

// The device's id and nickname in the persisted settings.
class SaveData {
public:
    // The persisted keys; the key text is the member's name.
    enum class SAVETYPE { VERSION = 0, LANGUAGE = 1, UDID = 2, NICKNAME = 3 };
    static const char* KeyName(SAVETYPE type);

    std::string mUDID;
    std::string mNickName;

    // Reads "UDID" and "NICKNAME" (empty when absent) from the given store, by default the
    // process-wide one.
    void LoadLocalData();
    void LoadLocalData(engine::Settings& settings);
    // Writes them back and saves the store.
    void SaveLocalData();
    void SaveLocalData(engine::Settings& settings);
};

}  // namespace quor
