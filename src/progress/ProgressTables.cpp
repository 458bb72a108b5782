/*
 * Copies row counts, member starting values and the default name out of the game tables, so the
 * result does not change when a table is rebuilt later. A table that is null or not yet there
 * leaves its field at the default of 0 or empty.
 */
#include "progress/ProgressTables.h"

#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/StringStore_Google.h"

namespace game {

ProgressTables ProgressTables::FromGameTables(const CharacterData* heroClasses,
                                              const CharacterData* guildMembers,
                                              const CharacterData* monsters) {
    ProgressTables tables;
    if (heroClasses != nullptr) tables.heroClassRows = heroClasses->CharacterDataTotal();
    if (monsters != nullptr) tables.monsterRows = monsters->CharacterDataTotal();
    if (guildMembers != nullptr) {
        const CharacterData::RowList rows = guildMembers->CharacterSets();
        // Count and values come from the same row list, so each row below memberRows has its
        // entry.
        tables.memberRows = static_cast<int>(rows->size());
        tables.members.reserve(rows->size());
        for (const CharacterSet& row : *rows)
            tables.members.push_back(MemberStart{row.Join, row.basicLevel, row.basicFaction});
    }
    if (const AchievementData* achievements = AchievementData::one.get())
        tables.achievementTotal = achievements->AchievementDataTotal();
    if (const StringStore_Google* texts = StringStore_Google::one.get())
        tables.defaultName = texts->SetStr(1);
    return tables;
}

}  // namespace game
