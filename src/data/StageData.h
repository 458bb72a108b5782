#pragma once

#include "data/RowObjectTable.h"
#include "data/StageSet.h"

namespace game {

// One stage table (a campaign area, a special mission or the dungeon). A row's number is its
// StageIndex. The sheet's row 0 is never read.
class StageData : public RowObjectTable<StageSet> {
public:
    // The rows are built; delivered set, the table never imports.
    bool loadOK = false;

    StageData() { autoUpdate = true; }

    RowList StageSets() const { return AllRows(); }
    int StageDataTotal() const { return Total(); }
    std::shared_ptr<const StageSet> Stage(int index) const { return RowAt(index); }

    bool SetStageData(const Rows& rows, bool CalledOnEditor) { return Rebuild(rows, CalledOnEditor); }

protected:
    void Start() override;

    std::string_view TableKind() const override { return "Stage"; }
    std::string_view OpeningLine() const override { return "Importing Stage Data ...."; }
    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.stages_achievements"; }
    std::size_t FirstRow() const override { return 1; }
    void ReadRow(SheetRowReader& reader, int k, StageSet& row) const override;
    void SetLoaded() override { loadOK = true; }
    void ClearLoaded() override { loadOK = false; }
};

}  // namespace game
