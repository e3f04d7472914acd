/*
 * Moves the device id and nickname between this object's fields and a settings store, with KeyName
 * supplying the key for both directions so that reading and writing agree.
 */
#include "core/save_data.h"

#include "engine/settings.h"

namespace quor {

const char* SaveData::KeyName(SAVETYPE type) {
    switch (type) {
        case SAVETYPE::VERSION:
            return "VERSION";
        case SAVETYPE::LANGUAGE:
            return "LANGUAGE";
        case SAVETYPE::UDID:
            return "UDID";
        case SAVETYPE::NICKNAME:
            return "NICKNAME";
    }
    // Reached only by a value cast from outside the enum.
    return "";
}

void SaveData::LoadLocalData() { LoadLocalData(engine::CurrentSettings()); }
void SaveData::SaveLocalData() { SaveLocalData(engine::CurrentSettings()); }

// Overwrites both fields, so changes not yet saved are lost.
void SaveData::LoadLocalData(engine::Settings& settings) {
    mUDID = settings.GetString(KeyName(SAVETYPE::UDID));
    mNickName = settings.GetString(KeyName(SAVETYPE::NICKNAME));
}

void SaveData::SaveLocalData(engine::Settings& settings) {
    settings.SetString(KeyName(SAVETYPE::UDID), mUDID);
    settings.SetString(KeyName(SAVETYPE::NICKNAME), mNickName);
    // Both values are set first, so one Save covers the pair.
    settings.Save();
}

}  // namespace quor
