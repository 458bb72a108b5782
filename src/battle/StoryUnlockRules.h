#pragma once

#include <optional>
#include <span>

namespace game {

class GameManager;
class PlayerData;
class GuildMenu;

// The ordered rules that pick at most one story event after a won battle, as a table: each row
// names its event, the test that offers it and what it opens whether or not the event is free.
struct StoryUnlockRule {
    int event;          // -1: the area's closing event, nowArea + 7
    bool evenWhenSeen;  // offered even when seen before
    bool (*holds)(const GameManager& gm, const PlayerData& player, const GuildMenu* hall);
    void (*opens)(const GameManager& gm, PlayerData& player);  // may be null
};

class StoryUnlockRules {
public:
    static std::span<const StoryUnlockRule> Rules();
    // Runs the table top to bottom; the chosen event is marked seen. Answers -1 for none.
    static int Choose(const GameManager& gm, PlayerData& player, const GuildMenu* hall);
};

}  // namespace game
