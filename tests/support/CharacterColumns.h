// The columns of the character tables (heroes, members, monsters), for fixtures that build rows of
// their own and for the content checks.
#pragma once

#include <string>

#include "services/JsonRows.h"

namespace testing_support {

inline constexpr const char* kCharacterIntColumns[] = {
    "Level",   "Faction",  "ClassType", "Race",       "Gender",    "Image",   "BaseHP",   "GrowHP",
    "maxMP",   "Stamina",  "AttType",   "Projectile", "AttEffect", "Skill1",  "S1Target", "S1Mana",
    "S1PType", "S1Effect", "Skill2",    "S2Target",   "S2Mana",    "S2PType", "S2Effect", "Join",
};
inline constexpr const char* kCharacterFloatColumns[] = {
    "Size",  "Attack",   "Magic",     "Range", "Pdef",    "Mdef",     "Delay", "Speed",   "AttDly",
    "Combo", "CritRate", "CritMulti", "S1CD",  "S1Param", "S1Param2", "S2CD",  "S2Param", "S2Param2",
};
// Each text column stands in three languages: the name as it is, then with each suffix.
inline constexpr const char* kCharacterTextColumns[] = {"Name", "Class", "S1Name", "S2Name", "Description"};
inline constexpr const char* kLanguageSuffixes[] = {"", "_Japanese", "_English"};

// A character row with every column the table reads: numbers 0, texts empty.
inline services::JsonRows::Row BlankCharacterRow() {
    services::JsonRows::Row row;
    for (const char* column : kCharacterIntColumns)
        row.Set(column, "0");
    for (const char* column : kCharacterFloatColumns)
        row.Set(column, "0");
    for (const char* column : kCharacterTextColumns)
        for (const char* suffix : kLanguageSuffixes)
            row.Set(std::string(column) + suffix, "");
    return row;
}

}  // namespace testing_support
