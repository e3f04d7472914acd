#pragma once

// The string tables: one data asset per language, each a `Strings` sheet of (string_id,
// string_text) rows, read with the checked table reader.

#include <string>
#include <string_view>
#include <vector>

#include "core/table_reader.h"

namespace quor {

#define QUOR_STRING_COLUMNS(X) X(Int, string_id) X(Text, string_text)

// The form the three tables share; Derived names its asset (AssetPath, TypeName, filePath).
template <class Derived>
class BasicStringTable {
public:
    struct String {
        struct Param {
            QUOR_ROW_FIELDS(QUOR_STRING_COLUMNS)
            Param Clone() const { return *this; }
        };
    };
    using Param = typename String::Param;

    std::vector<Param> Strings;

    // The first row whose string_id equals the key; nullptr when none.
    const Param* FindString(int KeyValue) const;
    // The first row that matches; nullptr when none.
    const Param* FindString(const RowPredicate<Param>& pred) const;
    // Every matching row, in sheet order (empty when none).
    std::vector<const Param*> FindAllString(const RowPredicate<Param>& pred) const;

    // Reads the asset text; `assetName` names the asset in errors.
    static TableLoadResult<Derived> Load(std::string_view json,
                                         std::string assetName = std::string(Derived::AssetPath));
};

class String_KORTable : public BasicStringTable<String_KORTable> {
public:
    static constexpr std::string_view AssetPath = "System/String_KOR.asset";
    static constexpr std::string_view TypeName = "String_KORTable";
    // The designers' workbook the asset is made from (not read at run time).
    static constexpr const char* filePath = "Assets/QUOR_Resources/Tables/Client/Korea/String_KOR.xlsx";
};

class String_JPNTable : public BasicStringTable<String_JPNTable> {
public:
    static constexpr std::string_view AssetPath = "System/String_JPN.asset";
    static constexpr std::string_view TypeName = "String_JPNTable";
    static constexpr const char* filePath = nullptr;
};

class String_ENGTable : public BasicStringTable<String_ENGTable> {
public:
    static constexpr std::string_view AssetPath = "System/String_ENG.asset";
    static constexpr std::string_view TypeName = "String_ENGTable";
    static constexpr const char* filePath = "Assets/QUOR_Resources/Tables/Client/Global/String_ENG.xlsx";
};

extern template class BasicStringTable<String_KORTable>;
extern template class BasicStringTable<String_JPNTable>;
extern template class BasicStringTable<String_ENGTable>;

}  // namespace quor
