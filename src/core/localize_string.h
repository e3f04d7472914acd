#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/f_singleton.h"

namespace quor {

// The languages; the value also indexes the configuration's font lists.
enum class eLANGUAGE : int { KOR = 0, JPN = 1, ENG = 2 };

// The texts of the current language by text id. The language follows the edition (Korean, or
// English for the global edition) and is loaded once, when the singleton is first used.
class LocalizeString : public FSingleton<LocalizeString> {
public:
    // Reads a data asset's text by bundle name and path; nullopt when the asset is absent. The
    // default reads it with ResourceMgr::LoadFromAssetBundle; tests and tools may replace it
    // (nullptr restores the default).
    using TableLoader =
        std::function<std::optional<std::string>(const std::string& bundleName, const std::string& path)>;
    static void SetTableLoader(TableLoader loader);

    // The current language; it changes only through InitLocalize.
    static eLANGUAGE Language() { return eLanguage; }
    // "KOR", "JPN" or "ENG".
    static const char* LanguageName(eLANGUAGE e);
    // The asset path of a language's table in the bundle "system".
    static const char* TablePath(eLANGUAGE e);

    // Loads the table of a language in place of the current texts. A missing or malformed
    // table leaves no texts and is reported in the debug log.
    void InitLocalize(eLANGUAGE e);

    // The text of an id in the current language; nullopt (not the empty text) when the table has
    // no such id.
    std::optional<std::string> GetText(int32_t id) const;

    const std::unordered_map<int32_t, std::string>& StringDic() const { return StringDic_; }
    // Not used.
    bool bLoaded = false;

private:
    friend class FSingleton<LocalizeString>;
    LocalizeString();

    inline static eLANGUAGE eLanguage = eLANGUAGE::KOR;
    std::unordered_map<int32_t, std::string> StringDic_;
};

}  // namespace quor
