/*
 * Checks a JSON table asset step by step and reports the first fault with its place. OpenAsset
 * parses the text and fills the context, which OpenSheet then uses to find a sheet's rows and the
 * order of its columns. CheckRow confirms the shape of a row before its cells are fetched by index
 * and converted by ReadInt, ReadReal or ReadText. Steps that can fail return false, with an error
 * or a reason filled in, so callers must stop there.
 */
#include "core/table_reader.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quor {

// Names only the parts that are known. Asset "a", sheet "Sounds", row 3 and column "ID" give "a:
// sheet Sounds, row 3, column ID: " and the message; with no place known, the message follows the
// asset directly.
std::string TableLoadError::Describe() const {
    std::string where;
    auto add = [&](const std::string& part) { where += (where.empty() ? "" : ", ") + part; };
    if (!sheet.empty()) add("sheet " + sheet);
    if (row >= 0) add(fmt::format("row {}", row));
    if (!column.empty()) add("column " + column);
    return (asset.empty() ? std::string("<asset>") : asset) + ": " + (where.empty() ? "" : where + ": ") +
           message;
}

namespace table_detail {

namespace {

const char* KindOf(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "boolean";
    // Must come before is_number, which is also true for integers. Whatever passes all the tests
    // is reported as an object.
    if (j.is_number_integer()) return "integer";
    if (j.is_number()) return "real number";
    if (j.is_string()) return "text";
    if (j.is_array()) return "array";
    return "object";
}

// An empty sheet or column, or row -1, means that part of the place doesn't apply, and Describe
// leaves it out.
TableLoadError Fault(std::string_view asset, std::string_view sheet, int row, std::string_view column,
                     std::string message) {
    return TableLoadError{std::string(asset), std::string(sheet), row, std::string(column),
                          std::move(message)};
}

}  // namespace

bool OpenAsset(std::string_view text, std::string_view asset, std::string_view type,
               std::span<const char* const> sheetNames, nlohmann::json& doc, SheetContext& ctx,
               TableLoadError& error) {
    // The last argument turns exceptions off, so bad text gives a discarded value, tested next,
    // instead of a throw.
    doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = Fault(asset, "", -1, "", "not valid JSON");
        return false;
    }
    if (!doc.is_object()) {
        error = Fault(asset, "", -1, "", fmt::format("expected an object, found {}", KindOf(doc)));
        return false;
    }
    auto t = doc.find("type");
    if (t == doc.end() || !t->is_string()) {
        error = Fault(asset, "", -1, "", fmt::format("no asset type; expected \"{}\"", type));
        return false;
    }
    if (t->get_ref<const std::string&>() != type) {
        error = Fault(
            asset, "", -1, "",
            fmt::format("asset of type \"{}\", expected \"{}\"", t->get_ref<const std::string&>(), type));
        return false;
    }
    auto s = doc.find("sheets");
    if (s == doc.end() || !s->is_object()) {
        error = Fault(asset, "", -1, "", "no \"sheets\" object");
        return false;
    }
    // Refuses sheets outside the known list, so a misspelt name is reported. A sheet that is
    // absent is noticed only when OpenSheet asks for it.
    for (const auto& item : s->items()) {
        const auto& name = item.key();
        const bool known =
            std::any_of(sheetNames.begin(), sheetNames.end(), [&](const char* n) { return name == n; });
        if (!known) {
            error = Fault(asset, name, -1, "", "unknown sheet");
            return false;
        }
    }
    // Points into doc, so the caller must keep doc alive and unchanged while the context is in
    // use.
    ctx.sheets = &*s;
    ctx.asset = asset;
    return true;
}

// Fills order with the position in the file of each expected column, so files may list columns in
// any order. With ID, Name, File expected and File, ID, Name in the file, order becomes 1, 2, 0.
// Both order and rows are set only once all checks have passed.
bool OpenSheet(const SheetContext& ctx, std::string_view sheet, std::span<const std::string_view> expected,
               std::vector<std::size_t>& order, const nlohmann::json*& rows, TableLoadError& error) {
    auto it = ctx.sheets->find(std::string(sheet));
    if (it == ctx.sheets->end()) {
        error = Fault(ctx.asset, sheet, -1, "", "missing sheet");
        return false;
    }
    if (!it->is_object()) {
        error = Fault(ctx.asset, sheet, -1, "", fmt::format("expected an object, found {}", KindOf(*it)));
        return false;
    }
    auto cols = it->find("columns");
    if (cols == it->end() || !cols->is_array()) {
        error = Fault(ctx.asset, sheet, -1, "", "no \"columns\" list");
        return false;
    }
    auto rs = it->find("rows");
    if (rs == it->end() || !rs->is_array()) {
        error = Fault(ctx.asset, sheet, -1, "", "no \"rows\" list");
        return false;
    }
    // Views of the strings inside the document; they are used only within this call.
    std::vector<std::string_view> header;
    header.reserve(cols->size());
    for (std::size_t i = 0; i < cols->size(); ++i) {
        const auto& c = (*cols)[i];
        if (!c.is_string()) {
            error = Fault(ctx.asset, sheet, -1, "", fmt::format("column name {} is not text", i));
            return false;
        }
        const auto& name = c.get_ref<const std::string&>();
        // With a name listed twice, the search below would take the first and silently ignore the
        // second.
        if (std::find(header.begin(), header.end(), name) != header.end()) {
            error = Fault(ctx.asset, sheet, -1, name, "column listed twice");
            return false;
        }
        header.emplace_back(name);
    }
    // Together with the checks for repeated and missing names, this makes the header exactly the
    // expected set, so order has one entry for each column in the file.
    for (auto name : header) {
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) {
            error = Fault(ctx.asset, sheet, -1, name, "unknown column");
            return false;
        }
    }
    order.clear();
    order.reserve(expected.size());
    for (auto name : expected) {
        auto pos = std::find(header.begin(), header.end(), name);
        if (pos == header.end()) {
            error = Fault(ctx.asset, sheet, -1, name, "missing column");
            return false;
        }
        order.push_back(static_cast<std::size_t>(pos - header.begin()));
    }
    rows = &*rs;
    return true;
}

bool CheckRow(const SheetContext& ctx, std::string_view sheet, const nlohmann::json& row, std::size_t index,
              std::size_t width, TableLoadError& error) {
    if (!row.is_array()) {
        // The row number in errors counts from 0, as the index does.
        error = Fault(ctx.asset, sheet, static_cast<int>(index), "",
                      fmt::format("expected a list of cells, found {}", KindOf(row)));
        return false;
    }
    // The width must match exactly: a short row would let CellAt read past its end, and a long one
    // would hold cells without a column.
    if (row.size() != width) {
        error = Fault(ctx.asset, sheet, static_cast<int>(index), "",
                      fmt::format("{} cells, expected {}", row.size(), width));
        return false;
    }
    return true;
}

bool ReadInt(const nlohmann::json& cell, TableInt& out, std::string& why) {
    // The number's written form counts: 3.0 is parsed as a real number and refused, even though
    // its value is whole.
    if (!cell.is_number_integer()) {
        why = fmt::format("expected integer, found {}", KindOf(cell));
        return false;
    }
    // The parser stores non-negative integers as unsigned. Comparing them as uint64 keeps values
    // above the int64 range from wrapping to negative and slipping through. 2147483647 is accepted
    // and 2147483648 refused.
    if (cell.is_number_unsigned()) {
        const auto v = cell.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<TableInt>::max())) {
            why = fmt::format("integer {} out of 32-bit range", v);
            return false;
        }
        out = static_cast<TableInt>(v);
        return true;
    }
    // Negative integers arrive here, and out is written only once the value is known to fit.
    const auto v = cell.get<std::int64_t>();
    if (v < std::numeric_limits<TableInt>::min() || v > std::numeric_limits<TableInt>::max()) {
        why = fmt::format("integer {} out of 32-bit range", v);
        return false;
    }
    out = static_cast<TableInt>(v);
    return true;
}

bool ReadReal(const nlohmann::json& cell, TableReal& out, std::string& why) {
    // Integers are accepted as well, so a cell of 5 reads as 5.0.
    if (!cell.is_number()) {
        why = fmt::format("expected number, found {}", KindOf(cell));
        return false;
    }
    out = cell.get<double>();
    return true;
}

bool ReadText(const nlohmann::json& cell, TableText& out, std::string& why) {
    if (!cell.is_string()) {
        why = fmt::format("expected text, found {}", KindOf(cell));
        return false;
    }
    // Copies the text, so the result doesn't depend on the document. An empty string is accepted.
    out = cell.get_ref<const std::string&>();
    return true;
}

// Indexing isn't bounds-checked here or in CellAt: keep i below RowCount, and fetch cells only
// from a row that passed CheckRow.
const nlohmann::json& RowAt(const nlohmann::json& rows, std::size_t i) { return rows[i]; }
std::size_t RowCount(const nlohmann::json& rows) { return rows.size(); }
const nlohmann::json& CellAt(const nlohmann::json& row, std::size_t i) { return row[i]; }

}  // namespace table_detail
}  // namespace quor
