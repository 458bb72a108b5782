#pragma once

#include "battle/Character.h"
#include "engine/Routine.h"

namespace game {

class PartyUIBox;

// A party fighter: slot 0 the guild master, slots 1 to 3 guild members, each taken from its
// party box in the guild hall.
class Player : public Character {
public:
    // The height of the formation spot by battle order.
    static float FormationHeight(int order);

    void SetPosition(bool isInstant) override;
    void Initialize() override;
    void UpdateUI() override;
    void Die(int hitter) override;
    bool Smite(int type) override;

    // A guild member row still free in the dungeon run, or -1.
    int GetEmptyNPC() const;

protected:
    void Start() override;

private:
    // The party box of this fighter's slot; null when the guild hall has none.
    PartyUIBox* PartyBox() const;
    void ShowBoxBars(bool on);
    void WriteBoxLabels();
    void LieDown();
};

}  // namespace game
