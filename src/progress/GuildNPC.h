#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace game {

class CharacterSet;

// One guild member's record kept directly in the save store under keys of its own ("NPC" + slot +
// "/Level" and so on), as plain values without stamps and without a cloud copy. Nothing in the game
// depends on it; the guild's members are recorded by the progress record.
class GuildNPC : public engine::Component {
public:
    int guildIndex = -1;  // the member's slot; -1 none
    int mySetIndex = 0;   // the member's row in the guild-member table
    std::string Nickname;
    int Level = 0;
    int Exp = 0;
    int Stamina = 0;
    int Faction = 0;
    int Item1 = 0;
    int Item2 = 0;
    int Item3 = 0;
    int flag = 0;

    // Writes the defaults of the keys that are missing, once a slot or a row is set.
    engine::Routine Initialize();
    // Row mySetIndex of the guild-member table; null without the table or the row.
    std::shared_ptr<const CharacterSet> GetMyData() const;
    // Both do nothing while guildIndex is below 0.
    void Save();
    void Load();

    // The key of one value of slot `slot`, e.g. Key(2, "/Level") is "NPC2/Level".
    static std::string Key(int slot, const char* suffix);

protected:
    void Start() override;
};

}  // namespace game
