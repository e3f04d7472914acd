/*
 * Finds cells of a query result by row number and column name and converts them to the type asked
 * for. The typed getters go through Value, which goes through ColumnIndex, so a missing row,
 * column or cell ends as nullopt. The ReadCell overloads convert one cell for ReadRows and report
 * a wrong kind by returning false, with the output untouched.
 */
#include "data/data_set.h"

#include <cmath>
#include <limits>

namespace quor {

int DataTable::ColumnIndex(std::string_view name) const {
    // With duplicate column names the first one wins.
    for (std::size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].name == name) return static_cast<int>(i);
    return -1;
}

const DataValue* DataTable::Value(std::size_t row, std::string_view column) const {
    const int c = ColumnIndex(column);
    if (c < 0 || row >= Rows.size()) return nullptr;
    const auto& cells = Rows[row];
    // A row may hold fewer cells than there are columns, so its own length is checked too.
    if (static_cast<std::size_t>(c) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(c)];
}

std::optional<std::int64_t> DataTable::GetInt(std::size_t row, std::string_view column) const {
    const DataValue* v = Value(row, column);
    if (!v) return std::nullopt;
    if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
    return std::nullopt;
}

std::optional<double> DataTable::GetReal(std::size_t row, std::string_view column) const {
    const DataValue* v = Value(row, column);
    if (!v) return std::nullopt;
    if (const auto* d = std::get_if<double>(v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
    return std::nullopt;
}

std::optional<std::string> DataTable::GetText(std::size_t row, std::string_view column) const {
    const DataValue* v = Value(row, column);
    if (!v) return std::nullopt;
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    return std::nullopt;
}

namespace data_set_detail {

bool ReadCell(const DataValue& v, TableInt& out) {
    std::int64_t wide = 0;
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        wide = *i;
    } else if (const auto* d = std::get_if<double>(&v)) {
        // Only whole numbers pass: 3.0 is read as 3, while 3.5, infinity and NaN are refused.
        if (!std::isfinite(*d) || std::trunc(*d) != *d) return false;
        // The range is checked before the cast, because converting an out-of-range double to an
        // integer is undefined behaviour.
        if (*d < static_cast<double>(std::numeric_limits<TableInt>::min()) ||
            *d > static_cast<double>(std::numeric_limits<TableInt>::max()))
            return false;
        wide = static_cast<std::int64_t>(*d);
    } else {
        return false;
    }
    if (wide < std::numeric_limits<TableInt>::min() || wide > std::numeric_limits<TableInt>::max())
        return false;
    out = static_cast<TableInt>(wide);
    return true;
}

bool ReadCell(const DataValue& v, TableReal& out) {
    if (const auto* d = std::get_if<double>(&v)) {
        out = *d;
        return true;
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) {
        out = static_cast<double>(*i);
        return true;
    }
    return false;
}

bool ReadCell(const DataValue& v, TableText& out) {
    if (const auto* s = std::get_if<std::string>(&v)) {
        out = *s;
        return true;
    }
    return false;
}

}  // namespace data_set_detail
}  // namespace quor
