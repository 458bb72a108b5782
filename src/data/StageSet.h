#pragma once

#include <string>

namespace game {

// One stage row: one battle of a stage table.
class StageSet {
public:
    int StageIndex = 0;
    int StageLevel = 0;
    int Random = 0;
    int Background = 0;
    int BGM = 0;
    int MobCount = 0;
    bool isBoss = false;
    int EventFlag = 0;
    int Gold = 0;
    int Drop1 = 0;
    int Drop2 = 0;
    int Mob1 = 0;
    int Mob1Level = 0;
    int Mob2 = 0;
    int Mob2Level = 0;
    int Mob3 = 0;
    int Mob3Level = 0;
    int Mob4 = 0;
    int Mob4Level = 0;
    std::string StageName_Korean;
    std::string StageName_English;
    std::string StageName_Japanese;

    // The name in the player's language.
    const std::string& StageName() const;

    // A battle has four enemy slots.
    static constexpr int kMaxMobCount = 4;
};

}  // namespace game
