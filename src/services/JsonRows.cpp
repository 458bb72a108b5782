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

namespace {

// Builds the rows straight from the parser's events, without the document tree: a table of
// plain cells, which is every delivered table. It gives up (needsTree) at a cell that is itself
// an array or an object; the caller then reads the text through the tree.
class RowBuilder final : public nlohmann::json_sax<nlohmann::ordered_json> {
public:
    std::vector<JsonRows::Row> rows;
    std::string error;       // the first reason the text is not a table; parse errors come first
    std::string parseError;  // set when the text is not JSON
    bool needsTree = false;

    bool null() override { return Cell(std::string(), "null"); }
    bool boolean(bool v) override { return Cell(v ? "True" : "False", "boolean"); }
    bool number_integer(number_integer_t v) override { return Cell(std::to_string(v), "number"); }
    bool number_unsigned(number_unsigned_t v) override { return Cell(std::to_string(v), "number"); }
    bool number_float(number_float_t v, const string_t&) override {
        return Cell(engine::text::ShortestDouble(v), "number");
    }
    bool string(string_t& v) override { return Cell(std::move(v), "string"); }
    bool binary(binary_t&) override { return Cell(std::string(), "binary"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            Fail("not an array of rows but object");
            ++depth_;
            ++stray_;
            return true;
        }
        if (depth_ == 1) {
            if (error.empty()) rows.emplace_back();
            ++depth_;
            return true;
        }
        return Open("object");
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return Open("array"); }
    bool end_array() override {
        --depth_;
        return true;
    }
    bool key(string_t& k) override {
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        parseError = std::string("not JSON: ") + e.what();
        return false;
    }

private:
    bool Open(const char* type) {
        if (depth_ == 0) {
            ++depth_;
            return true;
        }
        if (depth_ == 1) {
            Fail("row " + std::to_string(rowsSeen()) + " is not an object but " + type);
            ++depth_;
            ++stray_;
            return true;
        }
        if (stray_ > 0) {  // inside a row that already failed
            ++depth_;
            return true;
        }
        needsTree = true;
        return false;
    }
    bool Cell(std::string text, const char* type) {
        if (depth_ == 0) {
            Fail(std::string("not an array of rows but ") + type);
        } else if (depth_ == 1) {
            Fail("row " + std::to_string(rowsSeen()) + " is not an object but " + type);
            ++countedStray_;
        } else if (depth_ == 2 && error.empty()) {
            rows.back().Set(std::move(key_), std::move(text));
        }
        return true;
    }
    std::size_t rowsSeen() const { return rows.size() + countedStray_; }
    void Fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

    std::size_t depth_ = 0;
    std::size_t stray_ = 0;
    std::size_t countedStray_ = 0;
    std::string key_;
};

JsonRows::Result ParseThroughTree(std::string_view text) {
    JsonRows::Result result;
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
                result.rows.clear();
                result.error = "row " + std::to_string(i) + " is not an object but " + TypeName(item);
                return result;
            }
            JsonRows::Row row;
            for (auto it = item.begin(); it != item.end(); ++it)
                row.Set(it.key(), CellText(it.value()));
            result.rows.push_back(std::move(row));
        }
    } catch (const nlohmann::json::exception& e) {
        result.rows.clear();
        result.error = std::string("unreadable cell: ") + e.what();
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace

JsonRows::Result JsonRows::Parse(std::string_view text) {
    Result result;
    if (NestingDepth(text) > kMaxNesting) {
        result.error = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
        return result;
    }
    RowBuilder builder;
    nlohmann::ordered_json::sax_parse(text, &builder);
    if (builder.needsTree) return ParseThroughTree(text);
    if (!builder.parseError.empty()) {
        result.error = std::move(builder.parseError);
        return result;
    }
    if (!builder.error.empty()) {
        result.error = std::move(builder.error);
        return result;
    }
    result.rows = std::move(builder.rows);
    result.ok = true;
    return result;
}

}  // namespace services
