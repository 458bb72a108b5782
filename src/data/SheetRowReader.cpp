/*
 * Turns the text cells of one sheet row into numbers and remembers the first fault. A faulty cell
 * yields 0 and reading goes on, so a caller can read a whole row without testing each cell, but
 * must check ok() before using the values. The reader refers to the row without copying it, so the
 * row has to outlive it.
 */
#include "data/SheetRowReader.h"

#include <limits>

#include "engine/TextUtil.h"

namespace game {
namespace {

// Cells come from outside; a long one is cut in the fault text.
std::string Quoted(std::string_view cell) {
    constexpr std::size_t kShown = 40;
    std::string shown(cell.substr(0, kShown));
    // A cell of 41 characters shows its first 40 and the dots; one of exactly 40 is shown whole.
    if (cell.size() > kShown) shown += "...";
    return "\"" + shown + "\"";
}

}  // namespace

std::string SheetRowReader::Where(std::string_view column) const {
    return "row " + std::to_string(rowNumber_) + ", column \"" + std::string(column) + "\": ";
}

void SheetRowReader::Fail(std::string why) {
    // Later faults are dropped, so the text names the first cause and not what followed from it.
    // The reason must not be empty, because ok() tests this text.
    if (error_.empty()) error_ = std::move(why);
}

void SheetRowReader::Check(bool ok, std::string_view column, std::string_view why) {
    if (!ok) Fail(Where(column) + std::string(why));
}

int SheetRowReader::Int(std::string_view column) {
    const std::optional<std::string> cell = row_.Find(column);
    if (!cell) {
        Fail(Where(column) + "missing");
        return 0;
    }
    const std::optional<int> value = engine::text::ParseInt(engine::text::Trim(*cell));
    if (!value) {
        Fail(Where(column) + Quoted(*cell) + " is not a whole number");
        return 0;
    }
    return *value;
}

float SheetRowReader::Float(std::string_view column) {
    const std::optional<std::string> cell = row_.Find(column);
    if (!cell) {
        Fail(Where(column) + "missing");
        return 0.0f;
    }
    const std::optional<double> value = engine::text::ParseDouble(engine::text::Trim(*cell));
    if (!value) {
        Fail(Where(column) + Quoted(*cell) + " is not a number");
        return 0.0f;
    }
    // Compared as double before the cast, since converting a value beyond float's range is
    // undefined; 1e39 is refused here.
    if (*value > std::numeric_limits<float>::max() || *value < -std::numeric_limits<float>::max()) {
        Fail(Where(column) + Quoted(*cell) + " is out of range");
        return 0.0f;
    }
    return static_cast<float>(*value);
}

int SheetRowReader::IntOrZero(std::string_view column) {
    const std::optional<std::string> cell = row_.Find(column);
    // A cell of blanks counts as empty and gives 0, while "abc" goes on to Int and is a fault.
    if (!cell || engine::text::Trim(*cell).empty()) return 0;
    return Int(column);
}

float SheetRowReader::FloatOrZero(std::string_view column) {
    const std::optional<std::string> cell = row_.Find(column);
    if (!cell || engine::text::Trim(*cell).empty()) return 0.0f;
    return Float(column);
}

}  // namespace game
