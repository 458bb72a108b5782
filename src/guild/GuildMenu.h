#pragma once

#include <vector>

#include "engine/Component.h"
#include "guild/GuildCharacter.h"

namespace game {

// The guild hall. Skeleton: only what the progress record uses; the guild subsystem fills in the
// rest.
class GuildMenu : public engine::Component {
public:
    std::vector<GuildCharacter> GuildCharacters;  // one per roster slot

    // Refreshes the texts of a roster slot. Stub until the guild subsystem builds it.
    void UpdateGuildHeroText(int index);
};

}  // namespace game
