#pragma once

// The one row reader of every table asset.
//
// A table asset is JSON:
//   {"type": "<TableClass>",
//    "sheets": {"<ListName>": {"columns": ["ID", "Name", ...],
//                              "rows": [[1, "a", ...], ...]}, ...}}
// Every sheet of the table must be present, with exactly the columns of its row type (any order,
// exact spelling); every row holds one cell per column, of the column's type. Anything else is a
// load error that names the asset, the sheet, the row and the column.
//
// A row type is declared once, as a column list macro:
//   #define MY_COLUMNS(X) X(Int, ID) X(Text, Name) X(Real, Speed)
// QUOR_ROW_FIELDS(MY_COLUMNS) declares the fields inside the row struct; QUOR_ROW_COLUMNS(Row,
// MY_COLUMNS), written inside namespace quor, defines the column list that the loader reads and
// validates with.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quor {

using TableInt = std::int32_t;
using TableReal = double;
using TableText = std::string;

#define QUOR_ROW_FIELD_Int(name) ::quor::TableInt name = 0;
#define QUOR_ROW_FIELD_Real(name) ::quor::TableReal name = 0.0;
#define QUOR_ROW_FIELD_Text(name) ::quor::TableText name;
#define QUOR_ROW_FIELD(kind, name) QUOR_ROW_FIELD_##kind(name)
#define QUOR_ROW_FIELDS(COLUMNS) COLUMNS(QUOR_ROW_FIELD)

// One column of a row type: its name in the asset and the field it fills.
template <class Row>
struct TableColumn {
    const char* name;
    std::variant<TableInt Row::*, TableReal Row::*, TableText Row::*> field;
};

#define QUOR_ROW_COLUMN(kind, name) {#name, &RowType::name},
#define QUOR_ROW_COLUMNS(Row, COLUMNS)                                                \
    template <>                                                                       \
    std::span<const ::quor::TableColumn<Row>> RowColumns<Row>() {                     \
        using RowType = Row;                                                          \
        static const ::quor::TableColumn<Row> columns[] = {COLUMNS(QUOR_ROW_COLUMN)}; \
        return columns;                                                               \
    }

// The column list of a row type; specialised once per row type by QUOR_ROW_COLUMNS.
template <class Row>
std::span<const TableColumn<Row>> RowColumns();

// Why an asset was refused. `row` is the 0-based row index, -1 when the fault is not in a row.
struct TableLoadError {
    std::string asset;
    std::string sheet;
    int row = -1;
    std::string column;
    std::string message;

    // "System/Game.asset: sheet Stages, row 2, column SceneName: expected text, found number"
    std::string Describe() const;
};

// Result of loading one table asset: the table, or the reason it was refused.
template <class Table>
struct TableLoadResult {
    std::unique_ptr<Table> table;
    TableLoadError error;

    bool ok() const { return table != nullptr; }
    explicit operator bool() const { return ok(); }
};

namespace table_detail {

// One cell reader per column type; the sheet reader is generic over the row type.
enum class CellKind { Int, Real, Text };

struct SheetContext {
    const nlohmann::json* sheets = nullptr;  // the "sheets" object of the asset
    std::string_view asset;
};

// Parses the asset text and checks its "type"; on success `doc` holds the document and the
// returned context points at its "sheets". On failure fills `error`.
bool OpenAsset(std::string_view text, std::string_view asset, std::string_view type,
               std::span<const char* const> sheetNames, nlohmann::json& doc, SheetContext& ctx,
               TableLoadError& error);

// Finds a sheet and maps its header onto the expected column names: `order[i]` is the header
// position of expected column i. Fills `rows` with the sheet's row array.
bool OpenSheet(const SheetContext& ctx, std::string_view sheet, std::span<const std::string_view> expected,
               std::vector<std::size_t>& order, const nlohmann::json*& rows, TableLoadError& error);

// Checks that row `index` is an array of `width` cells.
bool CheckRow(const SheetContext& ctx, std::string_view sheet, const nlohmann::json& row, std::size_t index,
              std::size_t width, TableLoadError& error);

bool ReadInt(const nlohmann::json& cell, TableInt& out, std::string& why);
bool ReadReal(const nlohmann::json& cell, TableReal& out, std::string& why);
bool ReadText(const nlohmann::json& cell, TableText& out, std::string& why);

const nlohmann::json& RowAt(const nlohmann::json& rows, std::size_t i);
std::size_t RowCount(const nlohmann::json& rows);
const nlohmann::json& CellAt(const nlohmann::json& row, std::size_t i);

}  // namespace table_detail

// Reads one sheet of an opened asset into `out` with the row type's column list.
template <class Row>
bool ReadSheet(const table_detail::SheetContext& ctx, std::string_view sheet, std::vector<Row>& out,
               TableLoadError& error) {
    const auto columns = RowColumns<Row>();
    std::vector<std::string_view> names;
    names.reserve(columns.size());
    for (const auto& c : columns) names.emplace_back(c.name);
    std::vector<std::size_t> order;
    const nlohmann::json* rows = nullptr;
    if (!table_detail::OpenSheet(ctx, sheet, names, order, rows, error)) return false;
    const std::size_t count = table_detail::RowCount(*rows);
    out.clear();
    out.reserve(count);
    for (std::size_t r = 0; r < count; ++r) {
        const auto& row = table_detail::RowAt(*rows, r);
        if (!table_detail::CheckRow(ctx, sheet, row, r, columns.size(), error)) return false;
        Row value{};
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto& cell = table_detail::CellAt(row, order[c]);
            std::string why;
            const bool good = std::visit(
                [&](auto member) {
                    auto& field = value.*member;
                    using F = std::remove_reference_t<decltype(field)>;
                    if constexpr (std::is_same_v<F, TableInt>)
                        return table_detail::ReadInt(cell, field, why);
                    else if constexpr (std::is_same_v<F, TableReal>)
                        return table_detail::ReadReal(cell, field, why);
                    else
                        return table_detail::ReadText(cell, field, why);
                },
                columns[c].field);
            if (!good) {
                error = TableLoadError{std::string(ctx.asset), std::string(sheet), static_cast<int>(r),
                                       columns[c].name, why};
                return false;
            }
        }
        out.push_back(std::move(value));
    }
    return true;
}

// The lookups every sheet offers: keyed (first row whose key equals), by predicate (first match)
// and the list of all matches, each a linear scan in sheet order returning the table's own rows.
template <class Row>
using RowPredicate = std::function<bool(const Row&)>;

template <class Row, class Key>
const Row* FindFirstByKey(const std::vector<Row>& rows, Key Row::*key, TableInt value) {
    for (const auto& r : rows)
        if (r.*key == value) return &r;
    return nullptr;
}

template <class Row>
const Row* FindFirstMatch(const std::vector<Row>& rows, const RowPredicate<Row>& pred) {
    if (!pred) return nullptr;
    for (const auto& r : rows)
        if (pred(r)) return &r;
    return nullptr;
}

template <class Row>
std::vector<const Row*> FindAllMatches(const std::vector<Row>& rows, const RowPredicate<Row>& pred) {
    std::vector<const Row*> out;
    if (!pred) return out;
    for (const auto& r : rows)
        if (pred(r)) out.push_back(&r);
    return out;
}

// Declares the three lookups of one sheet inside a table class.
#define QUOR_SHEET_LOOKUPS(Sheet)                                                          \
    const Sheet::Param* Find##Sheet(int key) const;                                        \
    const Sheet::Param* Find##Sheet(const ::quor::RowPredicate<Sheet::Param>& pred) const; \
    std::vector<const Sheet::Param*> FindAll##Sheet(const ::quor::RowPredicate<Sheet::Param>& pred) const;

// Defines them (in the table's .cpp) over the sheet's list and key column.
#define QUOR_SHEET_LOOKUPS_IMPL(Table, Sheet, List, Key)                                                  \
    const Table::Sheet::Param* Table::Find##Sheet(int key) const {                                        \
        return ::quor::FindFirstByKey(List, &Sheet::Param::Key, key);                                     \
    }                                                                                                     \
    const Table::Sheet::Param* Table::Find##Sheet(const ::quor::RowPredicate<Sheet::Param>& pred) const { \
        return ::quor::FindFirstMatch(List, pred);                                                        \
    }                                                                                                     \
    std::vector<const Table::Sheet::Param*> Table::FindAll##Sheet(                                        \
        const ::quor::RowPredicate<Sheet::Param>& pred) const {                                           \
        return ::quor::FindAllMatches(List, pred);                                                        \
    }

}  // namespace quor
