#pragma once

#include <array>
#include <string>

#include "data/AchieveName.h"
#include "data/AchievementSet.h"
#include "data/RowObjectTable.h"
#include "engine/Ref.h"

namespace game {

// The achievement table, one per run and kept across scene loads. Row k describes achievement k
// (AchieveName order) and carries its identifier AchieveCode(k); the sheet's row 0 is read.
class AchievementData : public RowObjectTable<AchievementSet> {
public:
    static engine::Ref<AchievementData> one;

    // The rows are built; delivered set, the table never imports.
    bool loadOK = false;

    AchievementData() { autoUpdate = true; }

    // The game-services identifier of an achievement: the setting
    // "gameservices.achievements.<name>". Empty, logged once, for a number out of range.
    static std::string AchieveCode(int achievement);
    static std::array<std::string, kAchievementCount> AchieveCodes();

    RowList AchieveSet() const { return AllRows(); }
    int AchievementDataTotal() const { return Total(); }
    std::shared_ptr<const AchievementSet> Row(int index) const { return RowAt(index); }

    bool SetAchievementData(const Rows& rows, bool CalledOnEditor) { return Rebuild(rows, CalledOnEditor); }

protected:
    void Start() override;

    std::string_view TableKind() const override { return "Achievement"; }
    std::string_view OpeningLine() const override { return "Importing Achievement Data ...."; }
    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.stages_achievements"; }
    std::size_t FirstRow() const override { return 0; }
    void ReadRow(SheetRowReader& reader, int k, AchievementSet& row) const override;
    bool CheckRows(const std::vector<AchievementSet>& rows, std::string& why) const override;
    void SetLoaded() override { loadOK = true; }
    void ClearLoaded() override { loadOK = false; }
};

}  // namespace game
