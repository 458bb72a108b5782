#pragma once

#include <string>
#include <vector>

namespace game {

class CharacterData;

// A guild member's starting values in its table row: whether it starts in the guild, its level
// and its affection.
struct MemberStart {
    int Join = 0;
    int basicLevel = 1;
    int basicFaction = 0;
};

// What the progress record needs of the game tables: their row counts, each guild member's
// starting values and the default player name (text 1 of the interface texts in the language of
// the moment). The record asks for it afresh at each load and save, since the tables may be
// rebuilt by the import.
struct ProgressTables {
    int heroClassRows = 0;             // rows of the hero-class table
    int memberRows = 0;                // rows of the guild-member table
    int monsterRows = 0;               // rows of the monster table
    int achievementTotal = 0;          // achievements in the achievement table
    std::vector<MemberStart> members;  // per guild-member row; missing rows take MemberStart{}
    std::string defaultName;

    MemberStart Member(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < members.size() ? members[row] : MemberStart{};
    }

    // From the game's tables: the three character tables (a null table counts as empty), the
    // achievement table and the interface texts through their shared instances.
    static ProgressTables FromGameTables(const CharacterData* heroClasses, const CharacterData* guildMembers,
                                         const CharacterData* monsters);
};

}  // namespace game
