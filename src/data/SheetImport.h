#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/JsonRows.h"

namespace game {

// The refresh of a game table from the spreadsheet service, shared by every importing table: one
// GET per table, looked at once a frame until it is done or the wait runs out, and the rows of a
// whole, valid answer handed to the table. Any other outcome keeps the table's rows.
//
// The pass value is read from the setting "import.pass" when the request is made and appears in
// no field, status text or log line. Every table swaps in new rows as a whole, so a reader sees
// either the old rows or the new ones.
class SheetImport : public engine::Component {
public:
    using Rows = std::vector<services::JsonRows::Row>;

    // The status texts, in the order an import can pass them.
    static constexpr std::string_view kOffline = "Offline";
    static constexpr std::string_view kConnecting = "Stablishing Connection... ";
    static constexpr std::string_view kMaxWaitReached = "Max wait time reached, connection aborted.";
    static constexpr std::string_view kConnectionErrorAfter = "Connection error after";
    static constexpr std::string_view kParsing = "Connection stablished, parsing data...";
    static constexpr std::string_view kIncorrectPassword = "Connection error: Incorrect Password.";
    static constexpr std::string_view kDataError = "Data error: could not parse retrieved data as json.";
    static constexpr std::string_view kRetrieved = "Data Successfully Retrieved!";
    // The service's refusal of the pass value, quotes included.
    static constexpr std::string_view kRefusal = "\"Incorrect Password.\"";

    // The service address; empty takes the setting "import.address".
    std::string webServiceUrl;
    // The spreadsheet file of the table's sheet; empty takes the table's file setting.
    std::string spreadsheetId;
    float maxWaitTime = 30.0f;
    bool autoUpdate = false;
    std::string currentStatus;
    // The rows of the last whole, valid answer.
    Rows ssObjects;

    // The request routine; started on this component by the table.
    engine::Routine GetDataGoogle();

    // The request address with the pass value hidden, as it is logged.
    std::string RequestAddressForLog() const;

protected:
    SheetImport() = default;

    virtual std::string SheetName() const = 0;
    // The setting that names the table's spreadsheet file.
    virtual std::string_view SpreadsheetSetting() const = 0;
    virtual bool LogsRequestAddress() const = 0;
    // Reads and checks the answer's rows into new rows kept aside; false with the reason when the
    // answer cannot replace the table's rows. Changes nothing that readers see.
    virtual bool PrepareImport(const Rows& rows, std::string& why) = 0;
    // Puts the rows kept aside by PrepareImport in place, with the table's own success steps.
    virtual void ImportSucceeded() = 0;
    // The table's flags at the end of an import (also when the wait runs out); may run twice.
    virtual void ImportEnded() = 0;
    // After an answer that is not a usable table, once ImportEnded has run.
    virtual void ImportUnusable() {}

    // For the row-object tables: the removal lines of the old rows, one per row, last first.
    static void LogRowRemoval(int rowCount);

private:
    // Reads a delivered answer into the table; false, with the status and log line of unreadable
    // data, when it cannot replace the rows (an exception on the way included).
    bool TakeAnswer(const std::string& answer);
    void RefuseAnswer(const std::string& why);
    std::string RequestAddress(bool hidePass) const;
    std::string ServiceAddress() const;
    std::string SpreadsheetFile() const;
};

}  // namespace game
