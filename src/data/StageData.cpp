/*
 * Maps the columns of a stage sheet to a StageSet and decides at start whether to import.
 * RowObjectTable calls ReadRow for each row it keeps and refuses the whole table if the reader
 * holds a fault.
 */
#include "data/StageData.h"

namespace game {

void StageData::Start() {
    // Rows already built from content have set loadOK, so they prevent the import.
    if (autoUpdate && !loadOK) DoConnect();
}

void StageData::ReadRow(SheetRowReader& r, int k, StageSet& row) const {
    // Counts kept rows, not sheet positions, so a skipped row leaves no gap.
    row.StageIndex = k;
    row.StageLevel = r.Int("Level");
    row.Random = r.Int("Random");
    row.Background = r.Int("Background");
    row.BGM = r.Int("Music");
    row.MobCount = r.Int("MobCount");
    row.isBoss = r.Int("isBoss") > 0;
    row.EventFlag = r.Int("Flag");
    row.Gold = r.Int("Gold");
    row.Drop1 = r.Int("Drop1");
    row.Drop2 = r.Int("Drop2");
    row.Mob1 = r.Int("Mob1");
    row.Mob1Level = r.Int("Mob1Lv");
    row.Mob2 = r.Int("Mob2");
    row.Mob2Level = r.Int("Mob2Lv");
    row.Mob3 = r.Int("Mob3");
    row.Mob3Level = r.Int("Mob3Lv");
    row.Mob4 = r.Int("Mob4");
    row.Mob4Level = r.Int("Mob4Lv");
    row.StageName_Korean = r.Text("Name");
    // A missing translation column gives empty text, not a fault.
    row.StageName_Japanese = r.Text("Name_Japanese");
    row.StageName_English = r.Text("Name_English");

    // The battle places MobCount enemies in its four slots.
    r.Check(row.MobCount >= 1 && row.MobCount <= StageSet::kMaxMobCount, "MobCount",
            "enemy count out of range 1 to 4");
}

}  // namespace game
