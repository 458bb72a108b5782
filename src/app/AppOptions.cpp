#include "app/AppOptions.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>

#include "engine/TextUtil.h"
#include "progress/RecordCodes.h"
#include "services/Profile.h"
#include "services/Settings.h"
#include "services/SettingsCatalogue.h"

namespace app {
namespace {

// The largest side SDL's software renderer takes.
constexpr int kMostPixels = 16384;

bool ParseSize(const std::string& s, int& w, int& h) {
    const std::size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    const auto pw = engine::text::ParseInt(s.substr(0, x));
    const auto ph = engine::text::ParseInt(s.substr(x + 1));
    if (!pw || !ph || *pw < 1 || *ph < 1 || *pw > kMostPixels || *ph > kMostPixels) return false;
    w = *pw;
    h = *ph;
    return true;
}

// "A:B", two whole numbers.
// The highest level a save can hold.
constexpr int kMaxLevel = game::RecordCodes::kMaxCodeLevel;

// "A:B", two whole numbers.
std::optional<std::pair<int, int>> ParsePair(const std::string& s) {
    // Signs are let through here, since the callers differ in what they accept: --party allows a
    // row of -1, while --battle refuses negative numbers and --hero wants a level of at least 1.
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto a = engine::text::ParseInt(s.substr(0, colon));
    const auto b = engine::text::ParseInt(s.substr(colon + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

// The delivered settings, which name the members of the settings families, read without the log
// line the run itself writes when it takes them.
void ReadDelivered(services::Settings& delivered) {
    std::string why;
    if (const auto values = services::Settings::ReadFile(services::Settings::ContentFile(), why)) {
        for (const auto& [key, value] : *values)
            delivered.SetText(key, value);
    }
}

}  // namespace

std::string AppUsage() {
    return "usage: guildhall [--headless] [--frames N] [--size WxH] [--screenshot FILE]\n"
           "                 [--profile DIR] [--set key=value]... [--tour FILE [--tour-shots PATTERN]]\n"
           "       guildhall --headless --battle AREA:STAGE [--party ROW,ROW,ROW] [--hero CLASS:LEVEL]\n"
           "                 --seed N [--profile DIR] [--policy eager|careful] [--wait MINUTES]\n"
           "       guildhall --headless --battles FILE [--profile DIR] [--policy eager|careful]\n";
}

std::string AppHelp() {
    std::string out = AppUsage();
    out +=
        "\nA portrait window (any shape: the picture is fitted inside it). Close the window, or press\n"
        "Escape in the guild hall and confirm, to quit. The mouse is the finger, Escape the back key.\n"
        "\nOptions:\n"
        "  --headless           no window: draw off screen (needs no display), stop after --frames\n"
        "  --frames N           stop after N frames (1/60 s each headless; default: until closed, or 1)\n"
        "  --size WxH           window or screenshot size in pixels (default 540x960)\n"
        "  --screenshot FILE    write the last frame (frame N of --frames) as a PNG\n"
        "  --profile DIR        profile folder: save.db (progress), preferences.db, settings.json, cloud/\n"
        "                       (default: " +
        services::Profile::DefaultFolder().string() +
        ")\n"
        "  --set key=value      change one setting for this run (repeatable; checked against the list)\n"
        "  --tour FILE          walk the screens of a tour file (content/tour.json) through the game's\n"
        "                       own input and write a picture of each; exits 3 when a screen is skipped\n"
        "  --tour-shots PATTERN where the tour's pictures go; {screen} is the screen's name\n"
        "                       (default {screen}.png)\n"
        "  --battle AREA:STAGE  play one campaign battle headless at the logic's own pace and print\n"
        "                       its outcome, game seconds, frames and a hash of the final fighters\n"
        "                       (needs --headless and --seed; a fresh profile unless --profile; it runs\n"
        "                       until the battle is decided, so --frames does not apply)\n"
        "  --party ROW,ROW,ROW  the guild-member rows of party boxes 1 to 3 for --battle (-1 empty);\n"
        "                       ROW:LEVEL fights that member at that level; best: the strongest\n"
        "                       joined members in the boxes the profile has opened\n"
        "  --buy WHAT           before --battle, buy smite-level, smite-stock, smite-refill or\n"
        "                       class-lock in the guild as a player does (repeatable, in order)\n"
        "  --hero CLASS:LEVEL   the guild master's class row and level for --battle\n"
        "  --seed N             the battle's random seed for --battle (0 to 4294967295)\n"
        "  --policy P           how --battle plays the guild master: eager (every skill and smite at\n"
        "                       once) or careful (the weakest enemy first, a smite kept for the last)\n"
        "  --wait MINUTES       minutes the player waits after the profile's last save (--battle)\n"
        "  --battles FILE       several --battle runs, one per line, in one process, and their total\n"
        "  --help, -h           this text\n"
        "\nSettings: content/settings.json, then <profile>/settings.json, then --set, later winning; an\n"
        "unknown key or a value of the wrong form in the profile's file or a --set stops the program:\n";
    out += services::SettingsCatalogue::Describe();
    out +=
        "\nLanguage: chosen once on the first start of a profile (device.language, else LANG), then kept\n"
        "in the device preference \"Language\" of the profile, which the options screen changes.\n"
        "For another language from the start use a fresh profile:\n"
        "  guildhall --profile /tmp/fresh --set device.language=ja\n";
    return out;
}

std::string CheckSettingEntries(const AppOptions& options) {
    if (options.settings.empty()) return {};
    services::Settings delivered;
    ReadDelivered(delivered);
    std::string errors;
    for (const auto& [key, value] : options.settings) {
        if (auto why = services::SettingsCatalogue::Check(engine::text::Trim(key), value, delivered)) {
            errors += (errors.empty() ? "" : "\n") + *why;
        }
    }
    return errors;
}

std::string CheckSettings(const AppOptions& options) {
    // A battle run without --profile plays from a fresh profile, which holds no settings file.
    std::filesystem::path folder = options.profile;
    if (folder.empty() && !options.battle) folder = services::Profile::DefaultFolder();
    std::string errors;
    if (!folder.empty()) {
        services::Settings delivered;
        ReadDelivered(delivered);
        for (const std::string& why :
             services::SettingsCatalogue::CheckFile(folder / "settings.json", delivered))
            errors += (errors.empty() ? "" : "\n") + why;
    }
    if (const std::string entries = CheckSettingEntries(options); !entries.empty())
        errors += (errors.empty() ? "" : "\n") + entries;
    return errors;
}

ParsedOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return {std::nullopt, "--frames needs a number"};
            const auto n = engine::text::ParseInt(v);
            if (!n || *n < 1)
                return {std::nullopt, "--frames needs a whole number from 1 to " +
                                          std::to_string(std::numeric_limits<int>::max()) + ", not '" + v +
                                          "'"};
            o.frames = *n;
        } else if (a == "--size") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) {
                return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, each from 1 to " +
                                          std::to_string(kMostPixels) + ", such as 540x960"};
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return {std::nullopt, "--screenshot needs a file"};
        } else if (a == "--profile") {
            if (!value(o.profile) || o.profile.empty()) return {std::nullopt, "--profile needs a folder"};
        } else if (a == "--tour") {
            if (!value(o.tour) || o.tour.empty()) return {std::nullopt, "--tour needs a tour file"};
        } else if (a == "--tour-shots") {
            if (!value(o.tourShots) || o.tourShots.find("{screen}") == std::string::npos) {
                return {std::nullopt,
                        "--tour-shots needs a file pattern with {screen}, such as out/{screen}-en.png"};
            }
        } else if (a == "--set") {
            if (!value(v)) return {std::nullopt, "--set needs key=value"};
            const std::size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0)
                return {std::nullopt, "--set needs key=value, not '" + v + "'"};
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--battle") {
            const auto pair = value(v) ? ParsePair(v) : std::nullopt;
            if (!pair || pair->first < 0 || pair->second < 0)
                return {std::nullopt, "--battle needs AREA:STAGE, such as 0:3"};
            o.battle = pair;
        } else if (a == "--hero") {
            const auto pair = value(v) ? ParsePair(v) : std::nullopt;
            if (!pair || pair->first < 0 || pair->second < 1 || pair->second > kMaxLevel)
                return {std::nullopt, "--hero needs CLASS:LEVEL with a level from 1 to " +
                                          std::to_string(kMaxLevel) + ", such as 5:12"};
            o.hero = pair;
        } else if (a == "--party") {
            if (!value(v)) return {std::nullopt, "--party needs ROW,ROW,ROW"};
            o.party.clear();
            o.partyLevels.clear();
            o.bestParty = v == "best";
            if (o.bestParty) continue;
            for (std::size_t start = 0; start <= v.size();) {
                const std::size_t comma = std::min(v.find(',', start), v.size());
                const std::string item = v.substr(start, comma - start);
                // ROW, or ROW:LEVEL with a level of at least 1.
                const bool leveled = item.find(':') != std::string::npos;
                const auto pair = leveled ? ParsePair(item) : std::nullopt;
                const auto row = leveled ? (pair ? std::optional<int>(pair->first) : std::nullopt)
                                         : engine::text::ParseInt(item);
                if (!row || *row < -1 || (leveled && (!pair || pair->second < 1 || pair->second > kMaxLevel)))
                    return {std::nullopt,
                            "--party needs up to three rows, such as 2,5,-1 or 2:14,5:12, with "
                            "levels from 1 to " +
                                std::to_string(kMaxLevel)};
                o.party.push_back(*row);
                o.partyLevels.push_back(leveled ? pair->second : 0);
                start = comma + 1;
            }
            if (o.party.size() > 3) return {std::nullopt, "--party takes at most three rows"};
        } else if (a == "--buy") {
            if (!value(v) ||
                (v != "smite-level" && v != "smite-stock" && v != "smite-refill" && v != "class-lock"))
                return {std::nullopt, "--buy needs smite-level, smite-stock, smite-refill or class-lock"};
            o.buys.push_back(v);
        } else if (a == "--battles") {
            if (!value(o.battles) || o.battles.empty()) return {std::nullopt, "--battles needs a file"};
        } else if (a == "--policy") {
            if (!value(v) || (v != "eager" && v != "careful"))
                return {std::nullopt, "--policy needs eager or careful"};
            o.policy = v == "careful" ? BattlePolicy::Careful : BattlePolicy::Eager;
            o.policySet = true;
        } else if (a == "--wait") {
            const auto n = value(v) ? engine::text::ParseInt(v) : std::nullopt;
            if (!n || *n < 0 || *n > 525600) return {std::nullopt, "--wait needs minutes from 0 to 525600"};
            o.waitMinutes = *n;
            o.waitSet = true;
        } else if (a == "--seed") {
            const auto n = value(v) ? engine::text::ParseInt64(v) : std::nullopt;
            if (!n || *n < 0 || *n > std::numeric_limits<std::uint32_t>::max()) {
                return {std::nullopt, "--seed needs a whole number from 0 to " +
                                          std::to_string(std::numeric_limits<std::uint32_t>::max())};
            }
            o.seed = static_cast<unsigned>(*n);
        } else {
            return {std::nullopt, "unknown argument '" + a + "'"};
        }
    }
    if (o.battle && (!o.headless || !o.seed)) return {std::nullopt, "--battle needs --headless and --seed N"};
    if (!o.battles.empty() && (!o.headless || o.battle))
        return {std::nullopt, "--battles needs --headless and takes the battles from its file alone"};
    if ((!o.party.empty() || o.bestParty || o.seed || o.hero || !o.buys.empty()) && !o.battle)
        return {std::nullopt, "--party, --hero, --buy and --seed go with --battle"};
    if ((o.policySet || o.waitSet) && !o.battle && o.battles.empty())
        return {std::nullopt, "--policy and --wait go with --battle or --battles"};
    return {o, {}};
}

}  // namespace app
