#include "services/SettingsCatalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/TextUtil.h"
#include "services/LocalDeviceInfo.h"
#include "services/Settings.h"

namespace services {
namespace {

using Kind = SettingInfo::Kind;

// Ending that marks a table key as a family. Find cuts it off to get the prefix that the members
// of the family share.
constexpr std::string_view kFamilyMark = ".<name>";

// Lowers byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which the bytes of non-ASCII text can be where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string FormOf(const SettingInfo& s) {
    switch (s.kind) {
        case Kind::Text:
            return "text";
        case Kind::Secret:
            return "text, never shown";
        case Kind::Integer:
            return "whole number >= " + engine::text::ShortestDouble(s.minimum);
        case Kind::Number:
            return "number >= " + engine::text::ShortestDouble(s.minimum);
        case Kind::Flag:
            return "true|false";
        case Kind::Choice: {
            std::string out;
            for (std::string_view c : s.choices)
                out += (out.empty() ? "" : "|") + std::string(c);
            return out;
        }
        case Kind::Language:
            return "ko, en or ja (a code, a locale such as ja_JP or a name), or empty";
        case Kind::Folders:
            return "folders separated by ;";
    }
    return "text";
}

}  // namespace

const std::vector<SettingInfo>& SettingsCatalogue::All() {
    static const std::vector<SettingInfo> all = {
        {"device.language", Kind::Language,
         "language of a profile's first start (then the preference \"Language\" rules)"},
        {"device.reachability", Kind::Choice, "network the device reports", {"lan", "carrier", "none"}},
        {"screen.width", Kind::Integer, "screen width the device reports until the window opens", {}, 1},
        {"screen.height", Kind::Integer, "screen height the device reports until the window opens", {}, 1},
        {"screen.picture_cache_mb", Kind::Integer, "megabytes the scaled copies of pictures may keep", {}, 0},
        {"assets.pictures", Kind::Folders, "folders searched for pictures"},
        {"assets.music", Kind::Folders, "folders searched for music"},
        {"assets.sounds", Kind::Folders, "folders searched for sound clips"},
        {"assets.team_colors", Kind::Text, "team-colour file recolouring unit sprites (team-colors.cfg)"},
        {"import.address", Kind::Text, "spreadsheet service address; empty: the delivered tables only"},
        {"import.pass", Kind::Secret, "pass value sent to the spreadsheet service"},
        {"import.spreadsheet.stages_achievements", Kind::Text, "sheet file of stages and achievements"},
        {"import.spreadsheet.characters_texts", Kind::Text, "sheet file of characters and texts"},
        {"import.spreadsheet.story", Kind::Text, "sheet file of the story scripts"},
        {"web.connect_timeout", Kind::Integer, "seconds a web request may take to connect", {}, 1},
        {"web.low_speed_seconds",
         Kind::Integer,
         "seconds of a stalled web reply before it is dropped",
         {},
         1},
        {"backend.title_id", Kind::Text, "title of the local back-end's accounts"},
        {"backend.folder", Kind::Text, "folder of the local back-end's data; empty: <profile>/cloud"},
        {"backend.latency", Kind::Number, "seconds the local back-end takes to answer"},
        {"backend.unreachable", Kind::Flag, "the back-end answers as if unreachable"},
        {"backend.error", Kind::Text, "the back-end answers every call with this error; empty: none"},
        {"gameservices.latency", Kind::Number, "seconds the local game services take to answer"},
        {"gameservices.fault",
         Kind::Choice,
         "failure the game services act out",
         {"none", "unreachable", "error"}},
        {"gameservices.user_name", Kind::Text, "player name shown by the game services"},
        {"gameservices.leaderboard.dungeon", Kind::Text, "identifier of the dungeon leaderboard"},
        {"gameservices.achievements.<name>", Kind::Text,
         "identifier of one achievement (names in content/settings.json)"},
        {"ads.game_id", Kind::Text, "rewarded-video game id; empty: videos off"},
        {"ads.test_mode", Kind::Flag, "rewarded videos in test mode"},
        {"ads.supported", Kind::Flag, "rewarded videos exist on this platform"},
        {"ads.enabled", Kind::Flag, "rewarded videos are ready to play"},
        {"ads.countdown", Kind::Number, "seconds before a video may be finished"},
        {"ads.load_seconds", Kind::Number, "seconds a video takes to load"},
        {"store.page", Kind::Text, "address the rating prompt opens"},
    };
    return all;
}

// Walks the table in order and returns the first entry that fits, either by its exact key or as a
// family.
const SettingInfo* SettingsCatalogue::Find(std::string_view key, const Settings& delivered) {
    for (const SettingInfo& s : All()) {
        if (s.key == key) return &s;
        if (s.key.size() > kFamilyMark.size() && s.key.ends_with(kFamilyMark)) {
            // The + 1 keeps the dot in the prefix. "gameservices.achievements.<name>" has 32
            // characters and the mark 7, so 32 - 7 + 1 = 26 characters remain:
            // "gameservices.achievements." with its final dot.
            const std::string_view prefix = s.key.substr(0, s.key.size() - kFamilyMark.size() + 1);
            // The key must be longer than the prefix, so a bare "gameservices.achievements." names
            // no member. Asking the delivered settings as well turns a mistyped member into an
            // unknown key instead of accepting it silently.
            if (key.size() > prefix.size() && key.starts_with(prefix) && delivered.Has(key)) return &s;
        }
    }
    return nullptr;
}

std::optional<std::string> SettingsCatalogue::Check(std::string_view key, std::string_view value,
                                                    const Settings& delivered) {
    const SettingInfo* s = Find(key, delivered);
    if (s == nullptr) return "unknown setting '" + std::string(key) + "' (guildhall --help lists them)";
    const std::string v = engine::text::Trim(value);
    auto wrong = [&] {
        // A secret's value is not repeated.
        const std::string shown =
            s->kind == Kind::Secret ? std::string("***") : "'" + std::string(value) + "'";
        return std::optional<std::string>("setting " + std::string(key) + " needs " + FormOf(*s) + ", not " +
                                          shown);
    };
    switch (s->kind) {
        case Kind::Text:
        case Kind::Secret:
        case Kind::Folders:
            return std::nullopt;
        case Kind::Integer: {
            const auto n = engine::text::ParseInt(v);
            if (!n || *n < s->minimum) return wrong();
            return std::nullopt;
        }
        case Kind::Number: {
            double d = 0.0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
            if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || !std::isfinite(d) ||
                d < s->minimum) {
                return wrong();
            }
            return std::nullopt;
        }
        case Kind::Flag: {
            const std::string l = Lower(v);
            for (const char* ok : {"true", "false", "1", "0", "yes", "no", "on", "off"})
                if (l == ok) return std::nullopt;
            return wrong();
        }
        case Kind::Choice: {
            const std::string l = Lower(v);
            if (std::find(s->choices.begin(), s->choices.end(), l) != s->choices.end()) return std::nullopt;
            return wrong();
        }
        case Kind::Language: {
            if (v.empty()) return std::nullopt;
            // Any other language would only fall back to English.
            const auto language = LocalDeviceInfo::LanguageFrom(v);
            if (language && (language->code == "ko" || language->code == "en" || language->code == "ja"))
                return std::nullopt;
            return wrong();
        }
    }
    return std::nullopt;
}

std::vector<std::string> SettingsCatalogue::CheckFile(const std::filesystem::path& file,
                                                      const Settings& delivered) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    std::string why;
    const std::optional<Settings::Values> values = Settings::ReadFile(file, why);
    if (!values) return {why};
    std::vector<std::string> reasons;
    for (const auto& [key, value] : *values) {
        if (auto reason = Check(key, value, delivered)) reasons.push_back(file.string() + ": " + *reason);
    }
    return reasons;
}

// Goes through the table twice: first for the longest key, then to write the lines, so that the
// meanings start in one column.
std::string SettingsCatalogue::Describe() {
    std::size_t width = 0;
    for (const SettingInfo& s : All())
        width = std::max(width, s.key.size());
    std::string out;
    for (const SettingInfo& s : All()) {
        std::string line = "  " + std::string(s.key);
        // The 4 covers the two leading blanks and at least two after the key. The longest key has
        // 38 characters, so each line is filled to 42 before its meaning follows.
        line.resize(width + 4, ' ');
        out += line + std::string(s.meaning) + " [" + FormOf(s) + "]\n";
    }
    return out;
}

}  // namespace services
