#pragma once

#include <string>
#include <string_view>

#include "services/JsonRows.h"

namespace game {

// Reads the cells of one sheet row into typed values and keeps the first fault it meets, so a
// table can refuse a whole answer whose rows it cannot use. Faulty cells read as 0.
class SheetRowReader {
public:
    // `rowNumber` is the row's position in the answer, used in the fault text.
    SheetRowReader(const services::JsonRows::Row& row, int rowNumber) : row_(row), rowNumber_(rowNumber) {}

    // A decimal integer; a missing column or a cell that is not one is a fault.
    int Int(std::string_view column);
    // A decimal number; a missing column or a cell that is not one is a fault.
    float Float(std::string_view column);
    // 0 for a missing column or an empty cell; any other cell must read as the number.
    int IntOrZero(std::string_view column);
    float FloatOrZero(std::string_view column);
    // The cell as it stands; the empty text for a missing column.
    std::string Text(std::string_view column) const { return row_.Get(column); }
    bool Has(std::string_view column) const { return row_.Has(column); }

    // Records `why` as the fault unless `ok` holds.
    void Check(bool ok, std::string_view column, std::string_view why);
    void Fail(std::string why);

    bool ok() const { return error_.empty(); }
    // "row 3, column \"BaseHP\": ..." for the first fault; empty when none.
    const std::string& error() const { return error_; }

private:
    std::string Where(std::string_view column) const;

    const services::JsonRows::Row& row_;
    int rowNumber_;
    std::string error_;
};

}  // namespace game
