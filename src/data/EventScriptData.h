#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CMD.h"
#include "data/ScriptLine.h"
#include "data/WorksheetImport.h"
#include "flow/GS.h"

namespace game {

// One story scene's script: per-line columns of equal length, one sheet row per line (row 0
// included), and the scene's title per language.
//
// The columns are handed out as one shared, read-only snapshot that a rebuild replaces as a
// whole, so a player that keeps it keeps reading the lines it started with.
class EventScriptData : public WorksheetImport {
public:
    struct Columns {
        std::vector<CMD> Data_Cmd;
        std::vector<int> Data_Chara;
        std::vector<int> Data_Int1;
        std::vector<int> Data_Int2;
        std::vector<float> Data_x;
        std::vector<float> Data_y;
        std::vector<float> Data_time;
        std::vector<std::string> Data_Text_Korean;
        std::vector<std::string> Data_Text_English;
        std::vector<std::string> Data_Text_Japanese;
    };
    using ColumnSet = std::shared_ptr<const Columns>;

    std::string Title_Korean;
    std::string Title_English;
    std::string Title_Japanese;
    int ScriptTotal = 0;
    // The game state entered when the scene ends.
    GS StateAfterPlay = GS::Guild;

    EventScriptData();

    ColumnSet Data() const { return columns_; }
    // The number of lines (the length of Data_Cmd).
    int LineCount() const { return static_cast<int>(columns_->Data_Cmd.size()); }
    // Line `num`; empty, logged once, out of range.
    std::optional<ScriptLine> Line(int num) const;

    const std::string& Title() const;
    // Line num's text in the player's language; the empty text, logged once, out of range.
    std::string Data_Text(int num) const;

    // Rebuilds the script from sheet rows; false, logged, with the lines unchanged when there are
    // no rows or a row cannot be read.
    bool setData(const std::vector<services::JsonRows::Row>& rows);

    // The delivered lines, from a content file in the sheet's form. While the content is kept in
    // memory, the lines read the first time are shared by every later load of the same file.
    bool LoadContent(std::string_view relativePath);
    // The delivered lines from rows: setData, then `StateAfterPlay` from the first row with a
    // "StateAfterPlay" cell (a state's name or number; Guild, logged, for one that is not a state
    // or is Event). Without such a cell the state stays as it was.
    bool LoadRows(const std::vector<services::JsonRows::Row>& rows);

protected:
    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.story"; }
    bool PrepareImport(const Rows& rows, std::string& why) override;
    void ImportSucceeded() override;

private:
    struct Prepared {
        Columns columns;
        std::optional<int> titleLine;
    };
    // A delivered file's lines as read once, with its "StateAfterPlay" cell when a row has one.
    struct Kept {
        ColumnSet columns;
        std::optional<int> titleLine;
        std::optional<std::string> stateAfterPlay;
    };
    std::optional<Prepared> Prepare(const Rows& rows, std::string& why) const;
    void Commit(Prepared prepared);
    void Commit(ColumnSet columns, std::optional<int> titleLine);
    void TakeStateAfterPlay(const std::string& cell);
    static std::optional<std::string> StateAfterPlayCell(const Rows& rows);
    bool InRange(int num) const;

    ColumnSet columns_;
    std::optional<Prepared> prepared_;
};

}  // namespace game
