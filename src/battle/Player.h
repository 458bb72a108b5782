#pragma once

#include <string>

#include "battle/Character.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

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
    // What a read-out of the box was last given: written again only when its numbers change or
    // something else wrote over it, since the box is refreshed every frame.
    struct ReadOut {
        long long now = -1;
        long long max = -1;
        std::string text;
        bool shown = false;
    };
    static void WriteReadOut(engine::Text& label, ReadOut& shown, long long now, long long max,
                             std::string (*write)(long long, long long));
    ReadOut shownHP_, shownMP_, shownDamage_;

    // The party box of this fighter's slot; null when the guild hall has none.
    PartyUIBox* PartyBox() const;
    void ShowBoxBars(bool on);
    void WriteBoxLabels();
    void LieDown();
};

}  // namespace game
