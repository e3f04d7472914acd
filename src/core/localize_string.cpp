/*
 * Holds one language's texts in a map from id to text. The constructor picks the language from the
 * configuration and calls InitLocalize, which empties the map, gets the table's text from the
 * replaceable loader or the resource manager, and parses it with that language's table type.
 * GetText only reads the map, so after a failed load it gives nullopt for every id until a later
 * InitLocalize succeeds.
 */
#include "core/localize_string.h"

#include "core/app_mgr.h"
#include "core/qlog.h"
#include "core/resource_mgr.h"
#include "core/string_table.h"

namespace quor {

namespace {

// Being local to the function, the loader is built on first use, so it can be set even while other
// files' statics are still being initialised.
LocalizeString::TableLoader& Loader() {
    static LocalizeString::TableLoader loader;
    return loader;
}

constexpr const char* kSystemBundle = "system";

std::optional<std::string> LoadFromBundle(const std::string& bundleName, const std::string& path) {
    ResourceMgr* resources = ResourceMgr::Instance();
    AssetPtr asset = resources ? resources->LoadFromAssetBundle(bundleName, path) : nullptr;
    if (!asset) return std::nullopt;
    return asset->text();
}

// Enters every row in order; a repeated id keeps its first text, as the table's own lookup does.
template <class Table>
std::optional<size_t> Fill(std::string_view text, std::unordered_map<int32_t, std::string>& dic) {
    auto result = Table::Load(text);
    if (!result) {
        QLOG(Level1, "InitLocalize : {}", result.error.Describe());
        return std::nullopt;
    }
    // emplace leaves an existing entry alone: rows (7, "a") and (7, "b") keep "a". The count
    // returned is that of the rows, so it is 2 here although the map gained one entry.
    for (const auto& row : result.table->Strings) dic.emplace(row.string_id, row.string_text);
    return result.table->Strings.size();
}

}  // namespace

void LocalizeString::SetTableLoader(TableLoader loader) { Loader() = std::move(loader); }

const char* LocalizeString::LanguageName(eLANGUAGE e) {
    switch (e) {
        case eLANGUAGE::KOR:
            return "KOR";
        case eLANGUAGE::JPN:
            return "JPN";
        case eLANGUAGE::ENG:
            return "ENG";
    }
    return "";
}

const char* LocalizeString::TablePath(eLANGUAGE e) {
    switch (e) {
        case eLANGUAGE::KOR:
            return String_KORTable::AssetPath.data();
        case eLANGUAGE::JPN:
            return String_JPNTable::AssetPath.data();
        case eLANGUAGE::ENG:
            return String_ENGTable::AssetPath.data();
    }
    return "";
}

LocalizeString::LocalizeString() {
    eLANGUAGE language = eLANGUAGE::KOR;
    // KOR stands when there is no app manager, no configuration yet, or any nation other than
    // GLOBAL.
    if (const AppMgr* app = AppMgr::Instance())
        if (const Config* config = app->ConfigData(); config && config->Nation == eNationType::GLOBAL)
            language = eLANGUAGE::ENG;
    InitLocalize(language);
}

void LocalizeString::InitLocalize(eLANGUAGE e) {
    // Emptied before the load, so a failure cannot leave the former language's texts in place
    // under the new eLanguage.
    StringDic_.clear();
    eLanguage = e;
    QLOG(Level1, "InitLocalize : {}", LanguageName(e));
    const std::string path = TablePath(e);
    std::optional<std::string> text =
        Loader() ? Loader()(kSystemBundle, path) : LoadFromBundle(kSystemBundle, path);
    std::optional<size_t> rows;
    if (!text) {
        QLOG(Level1, "InitLocalize : no table {} in the bundle {}", path, kSystemBundle);
    } else {
        switch (e) {
            case eLANGUAGE::KOR:
                rows = Fill<String_KORTable>(*text, StringDic_);
                break;
            case eLANGUAGE::JPN:
                rows = Fill<String_JPNTable>(*text, StringDic_);
                break;
            case eLANGUAGE::ENG:
                rows = Fill<String_ENGTable>(*text, StringDic_);
                break;
        }
    }
    QLOG(Level1, "InitLocalize count : {}", rows.value_or(0));
}

std::optional<std::string> LocalizeString::GetText(int32_t id) const {
    auto it = StringDic_.find(id);
    if (it == StringDic_.end()) return std::nullopt;
    return it->second;
}

}  // namespace quor
