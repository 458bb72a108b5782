#pragma once

#include "data/CharacterSet.h"
#include "data/RowObjectTable.h"

namespace game {

// One character table: the hero classes, the guild members or the monsters. A row's number is
// its Index. The sheet's row 0 is never read.
class CharacterData : public RowObjectTable<CharacterSet> {
public:
    CharacterData() { autoUpdate = true; }

    RowList CharacterSets() const { return AllRows(); }
    int CharacterDataTotal() const { return Total(); }
    std::shared_ptr<const CharacterSet> Row(int index) const { return RowAt(index); }

    bool SetCharacterData(const Rows& rows, bool CalledOnEditor) { return Rebuild(rows, CalledOnEditor); }

protected:
    void Start() override;

    std::string_view TableKind() const override { return "Character"; }
    std::string_view OpeningLine() const override { return "Importing Character Data ...."; }
    std::string_view SpreadsheetSetting() const override { return "import.spreadsheet.characters_texts"; }
    std::size_t FirstRow() const override { return 1; }
    void ReadRow(SheetRowReader& reader, int k, CharacterSet& row) const override;
    std::vector<std::string_view> RowReadLines() const override { return {"Desc", "Desc1", "Desc2"}; }
};

}  // namespace game
