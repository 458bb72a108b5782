#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

// One campaign battle played headless at the pace of its logic: a fixed frame step, a fixed wall
// clock (a Monday noon, which the shop buffs and the weekday read), the given seed. The player's
// policy: the guild master's two skills are fired as soon as each is ready, the smite as soon
// as a point is held and it is ready. A battle still undecided after kTimeOutSeconds of game
// time ends as "timeout".
struct BattleRunResult {
    std::string outcome;   // "win", "loss", "gameover", "timeout", or "error"
    double seconds = 0.0;  // game seconds from the fighters' release to the decision
    long long frames = 0;  // frames from the fighters' release to the decision
    std::uint64_t hash = 0;
    std::vector<int> partyLevels;  // the levels the party fought at (0: an empty slot)
    double wallSeconds = 0.0;      // real time the battle's frames took
    std::string error;
};

class BattleRunner {
public:
    static constexpr double kFrameSeconds = 0.02;
    static constexpr double kTimeOutSeconds = 600.0;

    // Runs the battle of options.battle; the services must be installed.
    static BattleRunResult Run(const AppOptions& options);
    // The printed line.
    static std::string Describe(const BattleRunResult& result);
};

// The program's --battle mode: a fresh profile unless one is given, the services, the run and its
// line on standard output. Returns the exit code.
int RunBattleMode(AppOptions options);

}  // namespace app
