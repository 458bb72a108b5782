#pragma once

namespace game {

// One roster slot of the guild hall. Skeleton: only the fields the progress record reads; the
// guild subsystem fills in the rest.
struct GuildCharacter {
    int index = 0;     // the slot number
    int setIndex = 0;  // slot 0: the hero class; other slots: the member's guild-member row
    int Stamina = 0;   // the slot's stamina; the guild master's slot is 100
};

}  // namespace game
