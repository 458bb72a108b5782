#pragma once

namespace game {

// The guild hall's panel: the main panel or the party panel. PartySelect and Mission are never set.
enum class eGuildState { GuildMain = 0, PartyMain = 1, PartySelect = 2, Mission = 3 };

}  // namespace game
