/*
 * Numbers the game's states; GameManager compares the current one with these to choose the panels
 * on show.
 */
#pragma once

namespace game {

// The game states, one screen each.
enum class GS {
    // Explicit values keep a state's number fixed when another is inserted.
    Logo = 0,
    Guild = 1,
    Shop = 2,
    Smite = 3,
    GuildMaster = 4,
    HeroList = 5,
    NPCList = 6,
    MobList = 7,
    Party = 8,
    Mission = 9,
    SpecialMission = 10,
    Dungeon = 11,
    Battle = 12,
    SceneSelect = 13,
    Achievement = 14,
    Event = 15,
    Training = 16,
    Gift = 17,
    Gacha = 18,
    Option = 19,
    Credit = 20,
};

}  // namespace game
