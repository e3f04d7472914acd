/*
 * Implements lookup and loading once for all the language tables. Load checks the asset against
 * the Derived type's name, then reads its one sheet into Strings, which the Find methods scan. The
 * pointers they return lead into Strings, so they last only while the table lives and Strings
 * isn't changed.
 */
#include "core/string_table.h"

#include <nlohmann/json.hpp>

namespace quor {

QUOR_ROW_COLUMNS(String_KORTable::String::Param, QUOR_STRING_COLUMNS)
QUOR_ROW_COLUMNS(String_JPNTable::String::Param, QUOR_STRING_COLUMNS)
QUOR_ROW_COLUMNS(String_ENGTable::String::Param, QUOR_STRING_COLUMNS)

template <class Derived>
const typename BasicStringTable<Derived>::Param* BasicStringTable<Derived>::FindString(int KeyValue) const {
    return FindFirstByKey(Strings, &Param::string_id, KeyValue);
}

template <class Derived>
const typename BasicStringTable<Derived>::Param* BasicStringTable<Derived>::FindString(
    const RowPredicate<Param>& pred) const {
    return FindFirstMatch(Strings, pred);
}

template <class Derived>
std::vector<const typename BasicStringTable<Derived>::Param*> BasicStringTable<Derived>::FindAllString(
    const RowPredicate<Param>& pred) const {
    return FindAllMatches(Strings, pred);
}

template <class Derived>
TableLoadResult<Derived> BasicStringTable<Derived>::Load(std::string_view json, std::string assetName) {
    // The sheets allowed in the asset; any other name makes OpenAsset fail.
    static constexpr const char* kSheets[] = {"Strings"};
    TableLoadResult<Derived> result;
    nlohmann::json doc;
    table_detail::SheetContext ctx;
    if (!table_detail::OpenAsset(json, assetName, Derived::TypeName, kSheets, doc, ctx, result.error))
        return result;
    auto t = std::make_unique<Derived>();
    if (ReadSheet(ctx, "Strings", t->Strings, result.error)) result.table = std::move(t);
    return result;
}

// The template bodies are visible only in this file, so each language table must be instantiated
// here, or its users won't link.
template class BasicStringTable<String_KORTable>;
template class BasicStringTable<String_JPNTable>;
template class BasicStringTable<String_ENGTable>;

}  // namespace quor
