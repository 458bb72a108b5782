#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <istream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/DateTime.h"

namespace app {

// One campaign battle played headless at the pace of its logic: a fixed frame step, a fixed wall
// clock (a Monday noon, or later on a profile whose saves are later), the given seed. The player's
// policy (--policy): "eager" fires the guild master's two skills as soon as each is ready and the
// smite as soon as a point is held and it is ready; "careful" does the same but points the guild
// master at the weakest enemy left and keeps the last smite point for the last enemy. A battle
// still undecided after kTimeOutSeconds of game time ends as "timeout".
struct BattleRunResult {
    std::string outcome;   // "win", "loss", "gameover", "timeout", or "error"
    double seconds = 0.0;  // game seconds from the fighters' release to the decision
    long long frames = 0;  // frames from the fighters' release to the decision
    std::uint64_t hash = 0;
    std::vector<int> partyLevels;  // the levels the party fought at (0: an empty slot)
    double wallSeconds = 0.0;      // real time the battle's frames took, release to decision
    std::string error;
    // What a kept profile holds after the battle's end (empty without one): see ProfileLine.
    std::string profile;
};

class BattleRunner {
public:
    static constexpr double kFrameSeconds = 0.02;
    static constexpr double kTimeOutSeconds = 600.0;

    // Runs the battle of options.battle at the wall-clock time `now`; the services must be
    // installed. With keptProfile the battle ends as in the game (the reward boxes answered with
    // OK, the way back to the guild, the story scene it unlocks) and the result names what the
    // profile then holds.
    static BattleRunResult Run(const AppOptions& options, engine::DateTime now = BaseClock(),
                               bool keptProfile = false);
    // The printed lines: the outcome, and below it the profile's when there is one.
    static std::string Describe(const BattleRunResult& result);

    // The clock of a battle run on a fresh profile.
    static engine::DateTime BaseClock();
    // The clock of a run on the profile folder: the base clock, or one second after the latest
    // stamp saved in the folder when that is later, then `waitMinutes` on.
    static engine::DateTime ProfileClock(const std::string& profile, int waitMinutes);
};

// One battle as one run of the program: its profile (a fresh one, removed afterwards, unless
// options.profile names one), its clock, the services for its length.
BattleRunResult RunProgramBattle(AppOptions options);

// The program's --battle and --battles modes: each battle on a fresh profile unless one is given,
// the services, the run and its lines on `out`; after a list its total line. Returns the exit
// code.
int RunBattleMode(AppOptions options, std::FILE* out = stdout);

// --battles -: battles read one line at a time as they come (a program that chooses each battle
// by the outcome of the last one talks to it line by line), each answered at once; a mistaken
// line gets an error line and the stream goes on. The total line comes at the end of the input.
int RunBattleStream(const AppOptions& list, std::istream& in, std::FILE* out,
                    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now());

// The battles of a --battles file: one line each, the arguments of --battle as on the command
// line; blank lines and lines starting with '#' are skipped. Each takes the list's own options
// (profile, settings, policy) where it names none. Empty, with the reason, on a mistake.
struct BattleList {
    std::vector<AppOptions> battles;
    std::string error;
};
BattleList ReadBattleList(const AppOptions& list);

}  // namespace app
