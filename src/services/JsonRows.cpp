/*
 * Reads a JSON array of objects into rows of text cells. Parse measures the nesting, builds the
 * document and then fills each Row through Set, with CellText turning values into text. A failure
 * at any stage yields an error text and no rows, so callers must check the result before reading
 * cells with Find or Get.
 */
#include "services/JsonRows.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/TextUtil.h"

namespace services {
namespace {

// Gives "True" for true, "3" for 3 and "[1,2]" for a nested array. Null becomes an empty text,
// which can no longer be told from an empty string.
std::string CellText(const nlohmann::ordered_json& v) {
    switch (v.type()) {
        case nlohmann::ordered_json::value_t::string:
            return v.get<std::string>();
        case nlohmann::ordered_json::value_t::boolean:
            return v.get<bool>() ? "True" : "False";
        case nlohmann::ordered_json::value_t::number_integer:
            return std::to_string(v.get<std::int64_t>());
        // Kept apart from the signed case so that numbers above the signed 64-bit range keep their
        // value.
        case nlohmann::ordered_json::value_t::number_unsigned:
            return std::to_string(v.get<std::uint64_t>());
        case nlohmann::ordered_json::value_t::number_float:
            return engine::text::ShortestDouble(v.get<double>());
        case nlohmann::ordered_json::value_t::null:
            return {};
        default:
            return v.dump();
    }
}

const char* TypeName(const nlohmann::ordered_json& v) {
    return v.type_name();
}

}  // namespace

bool JsonRows::Row::Has(std::string_view column) const {
    for (const std::string& c : columns_) {
        if (c == column) return true;
    }
    return false;
}

// Cells and columns are matched by index, so both vectors must keep the same length. Names are
// compared exactly, including case.
std::optional<std::string> JsonRows::Row::Find(std::string_view column) const {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == column) return cells_[i];
    }
    return std::nullopt;
}

// An absent column and an empty cell look alike here; Find or Has tells them apart.
std::string JsonRows::Row::Get(std::string_view column) const {
    return Find(column).value_or(std::string());
}

// An existing column keeps its position and only its text changes, so a row holds no column twice.
void JsonRows::Row::Set(std::string column, std::string text) {
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i] == column) {
            cells_[i] = std::move(text);
            return;
        }
    }
    columns_.push_back(std::move(column));
    cells_.push_back(std::move(text));
}

// Counts brackets in one pass without recursion, skipping those inside strings: [{"a":"[["}] has
// depth 2.
std::size_t JsonRows::NestingDepth(std::string_view text) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so an escaped quote does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

JsonRows::Result JsonRows::Parse(std::string_view text) {
    Result result;
    // Checked on the raw text, so a document that is too deep is turned down before it is built.
    if (NestingDepth(text) > kMaxNesting) {
        result.error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return result;
    }
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors, and numbers too large for a double (out_of_range).
        result.error = std::string("not JSON: ") + e.what();
        return result;
    }
    if (!doc.is_array()) {
        result.error = std::string("not an array of rows but ") + TypeName(doc);
        return result;
    }
    result.rows.reserve(doc.size());
    try {
        for (std::size_t i = 0; i < doc.size(); ++i) {
            const auto& item = doc[i];
            if (!item.is_object()) {
                // Rows already read are dropped, so a failed result never holds part of a table.
                result.rows.clear();
                result.error = "row " + std::to_string(i) + " is not an object but " + TypeName(item);
                return result;
            }
            Row row;
            for (auto it = item.begin(); it != item.end(); ++it)
                row.Set(it.key(), CellText(it.value()));
            result.rows.push_back(std::move(row));
        }
    } catch (const nlohmann::json::exception& e) {
        result.rows.clear();
        result.error = std::string("unreadable cell: ") + e.what();
        return result;
    }
    // Set only after the last row; an empty array therefore succeeds with no rows.
    result.ok = true;
    return result;
}

}  // namespace services
