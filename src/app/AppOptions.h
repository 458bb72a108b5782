#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

// How the headless battles play the guild master: "eager" fires every skill and the smite as soon
// as each is ready; "careful" also points the guild master at the weakest enemy left and keeps the
// last smite point for the last enemy.
enum class BattlePolicy { Eager, Careful };

// The desktop program's command line.
struct AppOptions {
    bool headless = false;
    int frames = 0;  // 0: until the window is closed (headless: one frame)
    int width = 540;
    int height = 960;
    std::string screenshot;  // written after the last frame (or frame `frames`)
    std::string profile;     // kept for the services
    std::vector<std::pair<std::string, std::string>> settings;  // --set key=value, in order
    std::string tour;       // a tour file: walk the screens and write their pictures
    std::string tourShots;  // where the tour's pictures go; "{screen}" is the screen's name
    bool help = false;
    // --battle AREA:STAGE [--party ROW,ROW,ROW] --seed N: one headless battle, as fast as the
    // logic goes; prints its outcome, length, frames and the hash of the final fighters.
    std::optional<std::pair<int, int>> battle;
    std::vector<int> party;
    // Levels for balance runs: --party ROW:LEVEL sets that member's level (0: the profile's), and
    // --hero CLASS:LEVEL seats the guild master in that class at that level.
    std::vector<int> partyLevels;
    std::optional<std::pair<int, int>> hero;
    std::optional<unsigned> seed;
    BattlePolicy policy = BattlePolicy::Eager;
    bool policySet = false;
    // Minutes the player waits between the profile's last save and the battle (the smite refills).
    int waitMinutes = 0;
    bool waitSet = false;
    // --party best: the strongest joined members, in the party boxes the profile has opened.
    bool bestParty = false;
    // --buy WHAT, in order, in the guild hall before the battle: smite-level, smite-stock,
    // smite-refill or class-lock, each through the game's own purchase with its question answered.
    std::vector<std::string> buys;
    // --battles FILE: one battle per line, the content loaded once.
    std::string battles;
};

struct ParsedOptions {
    std::optional<AppOptions> options;  // empty on a mistake
    std::string error;
};

ParsedOptions ParseAppOptions(const std::vector<std::string>& args);
// The short form of the command line, for mistakes.
std::string AppUsage();
// Every option and setting, one line each, and where the game keeps what it keeps.
std::string AppHelp();
// The reasons, one per line, why the --set entries cannot be used (an unknown key, a value of the
// wrong form); empty when all can.
std::string CheckSettingEntries(const AppOptions& options);
// The same for the profile's settings.json the run would read (each reason naming the file and
// the key), then for the --set entries; empty when all can be used.
std::string CheckSettings(const AppOptions& options);

}  // namespace app
