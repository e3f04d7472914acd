#pragma once

// In-memory results of a database query: a set of tables, each with named, typed columns and
// rows of the values as the database returned them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/table_reader.h"

namespace quor {

// One value of a result row: none (SQL NULL), an integer, a real number or a text.
using DataValue = std::variant<std::monostate, std::int64_t, double, std::string>;

enum class DataValueType : int { Null = 0, Integer = 1, Real = 2, Text = 3 };

struct DataColumn {
    std::string name;
    DataValueType type = DataValueType::Null;  // from the column's declared type, else its first value
};

class DataTable {
public:
    std::vector<DataColumn> Columns;
    std::vector<std::vector<DataValue>> Rows;

    // Position of a column by exact name; -1 when absent.
    int ColumnIndex(std::string_view name) const;
    // The value of a column in a row; none when the row or column does not exist.
    const DataValue* Value(std::size_t row, std::string_view column) const;
    // Typed reads; nullopt when absent or of another kind (an integer reads as a real too).
    std::optional<std::int64_t> GetInt(std::size_t row, std::string_view column) const;
    std::optional<double> GetReal(std::size_t row, std::string_view column) const;
    std::optional<std::string> GetText(std::size_t row, std::string_view column) const;
};

class DataSet {
public:
    // One table per result that had rows; a query without rows gives no table at all.
    std::vector<DataTable> Tables;
};

// A query: SQL text with numbered parameters (?1, ?2, ...) and the values bound to them. Values
// never become part of the SQL text.
struct SqlQuery {
    std::string text;
    std::vector<DataValue> params;
};

namespace data_set_detail {
bool ReadCell(const DataValue& v, TableInt& out);
bool ReadCell(const DataValue& v, TableReal& out);
bool ReadCell(const DataValue& v, TableText& out);
}  // namespace data_set_detail

// Reads the rows of a result table into row records of a table sheet, matching columns by name.
// Columns the query did not select keep the record's defaults; a NULL keeps the default too. A
// value of the wrong kind is an error naming the row and column.
template <class Row>
bool ReadRows(const DataTable& table, std::vector<Row>& out, std::string* error = nullptr) {
    const auto columns = RowColumns<Row>();
    std::vector<int> where;
    where.reserve(columns.size());
    for (const auto& c : columns) where.push_back(table.ColumnIndex(c.name));
    out.clear();
    out.reserve(table.Rows.size());
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        Row value{};
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (where[c] < 0) continue;
            const auto& cell = table.Rows[r][static_cast<std::size_t>(where[c])];
            if (std::holds_alternative<std::monostate>(cell)) continue;
            const bool ok =
                std::visit([&](auto member) { return data_set_detail::ReadCell(cell, value.*member); },
                           columns[c].field);
            if (!ok) {
                if (error)
                    *error =
                        "row " + std::to_string(r) + ", column " + columns[c].name + ": wrong value type";
                return false;
            }
        }
        out.push_back(std::move(value));
    }
    return true;
}

}  // namespace quor
