#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace services {

// Reads a table answer: a JSON array of row objects, each mapping column titles to cells. Every
// cell is read as text:
//   - a string as it stands;
//   - an integer as its decimal digits ("1", "-20");
//   - any other number in its shortest form that reads back the same ("0.5", "1e+21"), so a
//     whole number written with a decimal point ("1.0") is "1" too;
//   - true and false as "True" and "False", the game's own flag texts;
//   - null as the empty text;
//   - an array or an object as its compact JSON text.
class JsonRows {
public:
    class Row {
    public:
        // The column titles in the order of the answer.
        const std::vector<std::string>& Columns() const { return columns_; }
        bool Has(std::string_view column) const;
        // Empty when the row has no such column.
        std::optional<std::string> Find(std::string_view column) const;
        // The empty text when the row has no such column.
        std::string Get(std::string_view column) const;

        void Set(std::string column, std::string text);

    private:
        std::vector<std::string> columns_;
        std::vector<std::string> cells_;
    };

    struct Result {
        bool ok = false;
        std::vector<Row> rows;
        std::string error;  // why the text is not a table; empty when ok
        explicit operator bool() const { return ok; }
    };

    // Deepest nesting of arrays and objects accepted in outside JSON (answers, content files,
    // settings); the game's own files use three levels at most.
    static constexpr std::size_t kMaxNesting = 64;

    // Anything but an array whose every element is an object fails, with the reason: also a text
    // nested deeper than kMaxNesting and a number that does not fit a double. An empty array is a
    // table of no rows.
    static Result Parse(std::string_view text);

    // The deepest nesting of arrays and objects in a JSON text, found without building anything, so
    // that a hostile text is refused before a recursive reader sees it. Brackets inside strings do
    // not count. On text that is not JSON it counts up to where a JSON reader would stop, or more.
    static std::size_t NestingDepth(std::string_view text);
};

}  // namespace services
