// Checks of the delivered story scenes (content/tables/SceneNNN.json). The scripts are written by
// hand, so the tests look for what hand edits get wrong: a command or number the story player has
// nothing for, an actor spoken to before it is on stage, a line missing in one language or too
// long for its balloon, a member who changes name between scenes, a scene that begins on the last
// scene's screen or names no state to end in.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "data/CMD.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/EventScriptData.h"
#include "data/SpriteSet.h"
#include "flow/GS.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using nlohmann::json;

// The story stage the scenes are written for: actor slots 0 to 4 (slot 0 the guild master),
// balloon shapes 0 (speech) and 1 (shout), motions 0 to 6, positions in reference units from the
// stage's centre. Entrances and exits start or end off the 1080-unit-wide canvas.
constexpr int kActorSlots = 5;
constexpr int kBalloonShapes = 2;
constexpr int kMotions = 7;
// The canvas is 1080 units wide around its centre, so its edges lie at 540 either side. A speaker
// must stand within 480, which leaves 60 units to the edge.
constexpr float kVisibleX = 480.0f;
// Outer limit for any x in a script: 220 units beyond the canvas edge, room for an actor to start
// or finish out of sight.
constexpr float kOffstageX = 760.0f;
constexpr float kMaxY = 400.0f;
// StoryEffectCodes with something to show: 0 clear, 1 flash, 3 shade, 4 shade away. Code 2 places
// an effect template, and the story stage has none yet.
const std::set<int> kEffects = {0, 1, 3, 4};
// Display widths (a wide character counts 2) that fit the balloon, the monologue, the name plate
// and the replay list's row at 540x960 and the reference size alike.
constexpr int kTalkWidth = 56;
// In columns, not characters: 80 holds 80 Latin letters but only 40 Hangul syllables or kanji.
constexpr int kTextWidth = 80;
constexpr int kNameWidth = 16;
constexpr int kTitleWidth = 40;

// Scenes unlocked by a member's level or affection, with that member's row.
const std::map<int, int> kMemberScenes = {{11, 0}, {12, 1}, {13, 17}, {14, 11}, {15, 9}, {18, 26}};
// Scenes whose Get line grants a member that only the story grants.
const std::map<int, int> kGrantScenes = {{7, 20}, {9, 23}, {16, 21}, {20, 24}};

// The states a scene may end in: the town's screens, reached from the guild hall by a button.
const std::set<GS> kEndStates = {GS::Guild,       GS::Shop,           GS::Smite,   GS::GuildMaster,
                                 GS::HeroList,    GS::NPCList,        GS::MobList, GS::Party,
                                 GS::Mission,     GS::SpecialMission, GS::Dungeon, GS::SceneSelect,
                                 GS::Achievement, GS::Option};

// A file that cannot be opened gives a null value, and one that does not parse gives a discarded
// value because exceptions are turned off. Neither is an array, so callers test is_array() to
// catch both.
json LoadJson(const std::string& relative) {
    std::ifstream in(ContentFile::Path(relative));
    if (!in) return json();
    return json::parse(in, nullptr, false);
}

// One text in its three languages. Two texts are equal only when all three strings match, so a
// name that differs in a single language counts as another name.
struct Texts {
    std::string ko, en, ja;
    // Lets a Texts be a std::map key, which the cast test needs to look up a sprite by name.
    bool operator<(const Texts& o) const { return std::tie(ko, en, ja) < std::tie(o.ko, o.en, o.ja); }
    bool operator==(const Texts& o) const { return ko == o.ko && en == o.en && ja == o.ja; }
};

// gtest finds this through the argument's namespace and uses it to print a Texts in failed
// expectations, so it has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const Texts& t) {
    return out << "\"" << t.ko << "\" / \"" << t.en << "\" / \"" << t.ja << "\"";
}

// One script row. The loader fills it by position, so reordering fields of the same type would
// still compile and silently swap columns. What a number means depends on cmd: an Actor line
// carries its sprite code in int1, facing in int2 and size in time, while a Fade line carries its
// alpha in y.
struct Line {
    CMD cmd;
    int chara, int1, int2;
    float x, y, time;
    Texts text;
};

struct Scene {
    int number = 0;
    GS state = GS::Guild;
    Texts title;
    std::vector<Line> lines;
};

// Code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& s) {
    // Each pass reads one lead byte, works out how many continuation bytes must follow, and
    // appends one code point.
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xxxxxxx stands alone, 110xxxxx takes one
        // more byte, 1110xxxx two, 11110xxx three. Anything else, such as a stray continuation
        // byte, gives -1 and is malformed.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // The last byte of the sequence must still lie inside the string, otherwise the loop below
        // would read past a text cut off in mid-character.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // extra bytes. For EA B0 80 the lead gives 0xA, the next byte makes it 0x2B0, and the last
        // makes it 0xAC00.
        char32_t cp = extra <= 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A malformed sequence advances by one byte only, so a valid character right after the bad
        // byte is still read. A three-byte character cut to two bytes therefore yields two U+FFFD.
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
    return out;
}

// The ranges cover Hangul, kana, CJK ideographs and fullwidth forms. Halfwidth katakana, from
// U+FF61 on, lies between the last two ranges and counts as one column.
bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3040 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6);
}

// Counts columns rather than bytes or characters: one Hangul syllable followed by one Latin letter
// is 3.
int DisplayWidth(const std::string& s) {
    int width = 0;
    for (char32_t c : CodePoints(s))
        width += Wide(c) ? 2 : 1;
    return width;
}

// Line breaks and tabs are below 0x20, so a text has to be a single line. U+FFFD is included
// because CodePoints returns it for broken UTF-8.
bool HasControlCharacter(const std::string& s) {
    for (char32_t c : CodePoints(s))
        if (c < 0x20 || c == 0x7F || c == 0xFFFD) return true;
    return false;
}

// Returns a set, so word order and repeats do not matter: a translation may move "[0]" or use it
// twice and still match. Brackets around anything but digits are ordinary text.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex pattern(R"(\[[0-9]+\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it)
        found.insert(it->str());
    return found;
}

// Commands whose Chara names an actor slot.
bool UsesSlot(CMD c) {
    return c == CMD::Talk || c == CMD::Turn || c == CMD::Move || c == CMD::Anim || c == CMD::Emo ||
           c == CMD::Actor || c == CMD::Name;
}

// Commands that hold the script or show something to the player.
bool Shows(CMD c) {
    // Actor is absent, so the staging test adds it by hand, and that test also lets Wait through.
    // Title, BG, Fade, Music, Sound, SFX and Name are left out because they may come before the
    // stage is covered.
    return c == CMD::Talk || c == CMD::Text || c == CMD::Wait || c == CMD::Move || c == CMD::Turn ||
           c == CMD::Anim || c == CMD::Emo || c == CMD::Input || c == CMD::Staff || c == CMD::Get;
}

// Sprite codes are split by range: below 100 the hero sprites, with 99 reserved for the guild
// master, then members as 100 plus their table row, then monsters from 1000. Scene 13's member,
// row 17, is thus code 117.
bool IsMember(int code) {
    return code >= 100 && code < 1000;
}
bool IsMonster(int code) {
    return code >= 1000;
}

// Loads the scenes and the lists they refer to once for the whole suite. The tests share this
// static data and only read it, so none depends on another having run.
class SceneScriptsTest : public ::testing::Test {
protected:
    // The containers are cleared first because a repeated run in one process comes through here
    // again and would otherwise append every scene twice. A scene that fails to load is only noted
    // here; SetUp reports it.
    static void SetUpTestSuite() {
        scenes_.clear();
        loadFailures_.clear();
        testing_support::HeadlessDriver driver;
        for (int i = 0; i < ContentFile::kSceneCount; ++i) {
            auto& script = engine::CreateObject("Scene")->AddComponent<EventScriptData>();
            if (!script.LoadContent(ContentFile::SceneScript(i))) {
                loadFailures_.push_back(i);
                continue;
            }
            Scene scene;
            scene.number = i;
            scene.state = script.StateAfterPlay;
            scene.title = {script.Title_Korean, script.Title_English, script.Title_Japanese};
            // The columns are parallel arrays, with row k spread over index k of each. The command
            // column sets the row count, so every other column must be at least as long.
            const EventScriptData::ColumnSet c = script.Data();
            for (std::size_t k = 0; k < c->Data_Cmd.size(); ++k) {
                scene.lines.push_back(
                    {c->Data_Cmd[k],
                     c->Data_Chara[k],
                     c->Data_Int1[k],
                     c->Data_Int2[k],
                     c->Data_x[k],
                     c->Data_y[k],
                     c->Data_time[k],
                     {c->Data_Text_Korean[k], c->Data_Text_English[k], c->Data_Text_Japanese[k]}});
            }
            scenes_.push_back(std::move(scene));
        }
        const json backgrounds = LoadJson(std::string(ContentFile::StoryBackgrounds));
        // A missing or broken list becomes a count of 0, which the command test reports once up
        // front instead of as a wrong number on every line.
        backgrounds_ = backgrounds.is_array() ? static_cast<int>(backgrounds.size()) : 0;
        const json music = LoadJson("sounds/MusicTracks.json");
        tracks_ = music.is_array() ? static_cast<int>(music.size()) : 0;
        clips_.clear();
        const json sounds = LoadJson("sounds/SoundClips.json");
        if (sounds.is_array()) {
            // Keeps the indices of entries that name a clip. A list of "a", "", "b" gives {0, 2},
            // so a Sound line that points at the blank entry fails just like one beyond the end.
            for (std::size_t i = 0; i < sounds.size(); ++i)
                if (sounds[i].is_string() && !sounds[i].get<std::string>().empty())
                    clips_.insert(static_cast<int>(i));
        }
    }

    // A failed assertion here keeps the test body from running. Once both pass, no scene was
    // skipped and scenes_[i] is scene i, which the direct use of scenes_[0] further down relies
    // on.
    void SetUp() override {
        ASSERT_TRUE(loadFailures_.empty()) << "scene " << loadFailures_.front() << " does not load";
        ASSERT_EQ(scenes_.size(), static_cast<std::size_t>(ContentFile::kSceneCount));
    }

    static std::string Where(const Scene& s, std::size_t line) {
        return "scene " + std::to_string(s.number) + " line " + std::to_string(line) + " (" +
               std::string(CMDName(s.lines[line].cmd)) + ")";
    }

    static std::vector<Scene> scenes_;
    static std::vector<int> loadFailures_;
    static int backgrounds_;
    static int tracks_;
    static std::set<int> clips_;
};

std::vector<Scene> SceneScriptsTest::scenes_;
std::vector<int> SceneScriptsTest::loadFailures_;
int SceneScriptsTest::backgrounds_ = 0;
int SceneScriptsTest::tracks_ = 0;
std::set<int> SceneScriptsTest::clips_;

TEST_F(SceneScriptsTest, OneFilePerStoryEventWithItsTitleAndTheStateItEndsIn) {
    // The loader stops at kSceneCount - 1, so a file numbered one higher would otherwise go
    // unnoticed.
    EXPECT_FALSE(
        std::filesystem::exists(ContentFile::Path(ContentFile::SceneScript(ContentFile::kSceneCount))))
        << "a scene file beyond the story events";
    for (const Scene& s : scenes_) {
        SCOPED_TRACE("scene " + std::to_string(s.number));
        ASSERT_FALSE(s.lines.empty());
        EXPECT_EQ(s.lines.front().cmd, CMD::Title) << "the first line names the scene and its backdrop";
        EXPECT_EQ(s.title, s.lines.front().text);
        EXPECT_TRUE(kEndStates.count(s.state) != 0) << "ends in state " << static_cast<int>(s.state);
        // The state is a cell of the title line, and of no other line.
        const json rows = LoadJson(ContentFile::SceneScript(s.number));
        ASSERT_TRUE(rows.is_array());
        // The rows are read again as raw JSON because the loaded script gives just one final
        // state, not which row it came from. Exactly one row may hold the cell, and it must be row
        // 0.
        int stated = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (!rows[k].contains("StateAfterPlay")) continue;
            ++stated;
            EXPECT_EQ(k, 0u) << "StateAfterPlay belongs on the title line";
        }
        EXPECT_EQ(stated, 1);
    }
}

// Limits shared by all commands come first, then those of the single command. Line checks are
// EXPECTs, so one run lists every bad number in every scene.
TEST_F(SceneScriptsTest, CommandsAndTheirNumbersAreOnesTheStoryPlayerHas) {
    ASSERT_GT(backgrounds_, 0) << "no story backdrops in " << ContentFile::StoryBackgrounds;
    ASSERT_GT(tracks_, 0);
    for (const Scene& s : scenes_) {
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            SCOPED_TRACE(Where(s, k));
            EXPECT_TRUE(l.cmd != CMD::None && l.cmd != CMD::Button) << "a command with nothing to do";
            if (UsesSlot(l.cmd)) {
                EXPECT_TRUE(l.chara >= 0 && l.chara < kActorSlots) << "slot " << l.chara;
            }
            EXPECT_GE(l.time, 0.0f);
            EXPECT_LE(std::abs(l.x), kOffstageX);
            EXPECT_LE(std::abs(l.y), kMaxY);
            // Wait is exempt here because its time has its own limits in the switch below.
            if (l.cmd != CMD::Wait) {
                EXPECT_LE(l.time, 10.0f) << "a wait that long reads as a hang";
            }
            switch (l.cmd) {
                case CMD::Title:
                case CMD::BG:
                    EXPECT_TRUE(l.int1 >= 0 && l.int1 < backgrounds_) << "backdrop " << l.int1;
                    break;
                case CMD::Talk:
                    EXPECT_TRUE(l.int1 >= 0 && l.int1 < kBalloonShapes) << "balloon " << l.int1;
                    break;
                case CMD::Turn:
                case CMD::Move:
                case CMD::Emo:
                    EXPECT_TRUE(l.int1 == 0 || l.int1 == 1) << "facing " << l.int1;
                    break;
                case CMD::Anim:
                    EXPECT_TRUE(l.int1 >= 0 && l.int1 < kMotions) << "motion " << l.int1;
                    break;
                case CMD::Actor: {
                    const int code = l.int1;
                    // -1 takes the actor off the stage. The upper bounds are tighter than IsMember
                    // and IsMonster: 200 and 1100 both fail, and a monster's picture is later
                    // found as code % 100, which leaves room for 100 entries.
                    EXPECT_TRUE(code == -1 || (code >= 0 && code <= 99) || (code >= 100 && code < 200) ||
                                (code >= 1000 && code < 1100))
                        << "sprite code " << code;
                    if (code >= 0) {
                        EXPECT_TRUE(l.int2 == 0 || l.int2 == 1) << "facing " << l.int2;
                        // On an Actor line time is a size, not a duration: either 0 or a value
                        // from 0.5 to 2.
                        EXPECT_TRUE(l.time == 0.0f || (l.time >= 0.5f && l.time <= 2.0f))
                            << "size " << l.time;
                    }
                    break;
                }
                case CMD::Music:
                    // With int2 at 0 the line's track number is not checked.
                    if (l.int2 != 0) {
                        EXPECT_TRUE(l.int1 >= 0 && l.int1 < tracks_) << "track " << l.int1;
                    }
                    break;
                case CMD::Sound:
                    EXPECT_TRUE(clips_.count(l.int1) != 0) << "sound clip " << l.int1;
                    break;
                case CMD::Fade:
                    EXPECT_TRUE(l.y >= 0.0f && l.y <= 1.0f) << "alpha " << l.y;
                    break;
                case CMD::SFX:
                    EXPECT_TRUE(kEffects.count(l.int1) != 0) << "effect " << l.int1;
                    if (l.int1 == 1) {
                        EXPECT_GT(l.time, 0.0f) << "a flash needs its time";
                    }
                    break;
                case CMD::Wait:
                    EXPECT_GT(l.time, 0.0f);
                    // Values from 99 up are accepted as something other than a timed wait. 20 and
                    // 99 pass, while 45 is neither and fails.
                    EXPECT_TRUE(l.time <= 30.0f || l.time >= 99.0f)
                        << "a timed wait that long reads as a hang";
                    break;
                case CMD::Text:
                    EXPECT_TRUE(l.int1 == 0 || l.int1 == 1);
                    break;
                // Commands without a case have no number rule here. The row in a Get line is
                // checked by the test of member grants.
                default:
                    break;
            }
        }
    }
}

TEST_F(SceneScriptsTest, TextsAreWrittenInEveryLanguageWithTheSamePlaceholders) {
    for (const Scene& s : scenes_) {
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            SCOPED_TRACE(Where(s, k));
            // An Actor line needs a name only when it brings someone on; with code -1 its texts
            // must be empty.
            const bool spoken = l.cmd == CMD::Title || l.cmd == CMD::Talk || l.cmd == CMD::Text ||
                                l.cmd == CMD::Name || (l.cmd == CMD::Actor && l.int1 >= 0);
            for (const std::string* t : {&l.text.ko, &l.text.en, &l.text.ja}) {
                // Works both ways: a Talk line with no Japanese fails, and so does a Wait line
                // with a leftover Korean text.
                EXPECT_EQ(t->empty(), !spoken)
                    << (spoken ? "a text is missing" : "a text the line never shows") << ": " << l.text;
                EXPECT_FALSE(HasControlCharacter(*t)) << *t;
            }
            // Korean is the reference. Since the other two must have the same set, the last check
            // on p holds for all three languages.
            const std::set<std::string> p = Placeholders(l.text.ko);
            EXPECT_EQ(Placeholders(l.text.en), p) << l.text;
            EXPECT_EQ(Placeholders(l.text.ja), p) << l.text;
            // Only Talk, Actor and Name lines put the player's name in; a Text or title line would
            // show "[0]" as it stands.
            const bool named = l.cmd == CMD::Talk || l.cmd == CMD::Actor || l.cmd == CMD::Name;
            EXPECT_TRUE(p.empty() || (named && p == std::set<std::string>{"[0]"})) << l.text;
        }
    }
}

TEST_F(SceneScriptsTest, EveryLineFitsWhereItIsShown) {
    for (const Scene& s : scenes_) {
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            int limit = 0;
            if (l.cmd == CMD::Talk) limit = kTalkWidth;
            if (l.cmd == CMD::Text) limit = kTextWidth;
            if (l.cmd == CMD::Actor || l.cmd == CMD::Name) limit = kNameWidth;
            if (l.cmd == CMD::Title) limit = kTitleWidth;
            // Zero marks a command without a width limit. A Talk line of 28 Hangul syllables
            // measures 56 and fits; 29 measure 58 and fail.
            if (limit == 0) continue;
            for (const std::string* t : {&l.text.ko, &l.text.en, &l.text.ja})
                EXPECT_LE(DisplayWidth(*t), limit) << Where(s, k) << ": " << *t;
        }
    }
}

// Replays each scene's staging: the dark cover, the backdrop and who stands on stage. The player
// clears the stage at a scene's start and keeps the last scene's cover colour, so each scene covers
// the stage before anything shows, sets its backdrop, and speaks only through actors it brought on.
TEST_F(SceneScriptsTest, ScenesSetTheirOwnStageAndSpeakOnlyThroughActorsOnIt) {
    for (const Scene& s : scenes_) {
        // Empty until the first Fade, so a cover never set can be told apart from one faded to 0.
        std::optional<float> cover;
        bool backdrop = false;
        std::map<int, float> onStage;  // slot -> x
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            SCOPED_TRACE(Where(s, k));
            // These are fatal assertions: the first scene that shows something too early ends the
            // test, and later scenes are not replayed.
            if ((l.cmd == CMD::Actor || Shows(l.cmd)) && l.cmd != CMD::Wait) {
                ASSERT_TRUE(cover.has_value()) << "shown before the scene sets its cover";
                ASSERT_TRUE(backdrop);
            }
            switch (l.cmd) {
                case CMD::Title:
                case CMD::BG:
                    backdrop = true;
                    break;
                case CMD::Fade:
                    // Only a scene's first Fade is held to full cover in no time. The value is
                    // stored after this check, so later fades may take any alpha and duration.
                    if (!cover) {
                        EXPECT_EQ(l.y, 1.0f) << "the first fade covers the stage while it is set";
                        EXPECT_EQ(l.time, 0.0f);
                    }
                    cover = l.y;
                    break;
                case CMD::Actor:
                    if (l.int1 < 0)
                        onStage.erase(l.chara);
                    else
                        onStage[l.chara] = l.x;
                    break;
                case CMD::Move:
                    // Asserted before the map is indexed, since operator[] would otherwise add the
                    // missing slot at x 0. The new x counts at once, without simulating the
                    // travel.
                    ASSERT_TRUE(onStage.count(l.chara) != 0) << "slot " << l.chara << " is not on stage";
                    onStage[l.chara] = l.x;
                    break;
                case CMD::Talk:
                    ASSERT_TRUE(onStage.count(l.chara) != 0) << "slot " << l.chara << " is not on stage";
                    // An actor moved to x 700 is still in the map but beyond 480, so it may turn
                    // or animate there but not speak.
                    EXPECT_LE(std::abs(onStage[l.chara]), kVisibleX) << "speaks from off stage";
                    // Talk goes on into the Text case because both need the cover light enough to
                    // read through.
                    [[fallthrough]];
                case CMD::Text:
                    ASSERT_TRUE(cover.has_value());
                    EXPECT_LE(*cover, 0.6f) << "spoken under the dark cover";
                    break;
                case CMD::Turn:
                case CMD::Anim:
                case CMD::Emo:
                case CMD::Name:
                    EXPECT_TRUE(onStage.count(l.chara) != 0) << "slot " << l.chara << " is not on stage";
                    break;
                default:
                    break;
            }
        }
        ASSERT_FALSE(s.lines.empty());
        const Line& last = s.lines.back();
        // The closing fade must take time, so the scene darkens gradually instead of cutting to
        // black.
        EXPECT_TRUE(last.cmd == CMD::Fade && last.y == 1.0f && last.time > 0.0f)
            << "scene " << s.number << " ends by fading out";
    }
}

TEST_F(SceneScriptsTest, OnlyTheOpeningAsksForTheNameAndThenShowsIt) {
    for (const Scene& s : scenes_) {
        int inputs = 0;
        bool renamed = false;
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            if (l.cmd == CMD::Input) ++inputs;
            // Input is counted just above, so only a Name line after it counts. Checking the
            // English text is enough here, as the text test requires the same placeholders in all
            // languages.
            if (inputs > 0 && l.cmd == CMD::Name && l.chara == 0 && l.text.en == "[0]") renamed = true;
            if (l.cmd == CMD::Actor && l.chara == 0 && l.int1 >= 0) {
                EXPECT_EQ(l.int1, 99) << Where(s, k) << ": slot 0 is the guild master";
                EXPECT_EQ(l.text, (Texts{"[0]", "[0]", "[0]"})) << Where(s, k);
            }
            // Sprite 99 belongs to slot 0 alone, so the guild master cannot appear a second time
            // in another slot.
            if (l.cmd == CMD::Actor && l.chara != 0) {
                EXPECT_NE(l.int1, 99) << Where(s, k);
            }
        }
        EXPECT_EQ(inputs, s.number == 0 ? 1 : 0) << "scene " << s.number;
        if (s.number == 0) {
            EXPECT_TRUE(renamed) << "the guild master's plate shows the name taken";
        }
    }
    EXPECT_EQ(scenes_[0].state, GS::Guild);
}

TEST_F(SceneScriptsTest, MembersAppearInTheirOwnScenesAndTheStoryMembersJoinWhereGranted) {
    std::map<int, int> granted;  // row -> times
    for (const Scene& s : scenes_) {
        std::set<int> speakers;
        // Remembers which sprite each slot holds now, so a Talk line is credited to whoever stands
        // there at that moment. A slot never filled reads as 0 and an emptied one as -1, and
        // neither is a member's code.
        std::map<int, int> slotCode;
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            if (l.cmd == CMD::Actor) slotCode[l.chara] = l.int1;
            if (l.cmd == CMD::Talk) speakers.insert(slotCode[l.chara]);
            if (l.cmd == CMD::Get) {
                ++granted[l.int1];
                const auto grant = kGrantScenes.find(s.number);
                ASSERT_TRUE(grant != kGrantScenes.end())
                    << Where(s, k) << ": a grant in a scene that gives none";
                EXPECT_EQ(l.int1, grant->second) << Where(s, k);
                // The speakers gathered so far are tested, so the member must have spoken before
                // the Get line; a line spoken afterwards does not count.
                EXPECT_TRUE(speakers.count(100 + l.int1) != 0)
                    << Where(s, k) << ": member " << l.int1 << " joins without being met";
            }
        }
        if (const auto own = kMemberScenes.find(s.number); own != kMemberScenes.end()) {
            EXPECT_TRUE(speakers.count(100 + own->second) != 0)
                << "member " << own->second << " does not speak in scene " << s.number;
        }
    }
    for (const auto& [scene, row] : kGrantScenes)
        EXPECT_EQ(granted[row], 1) << "member " << row << " (scene " << scene << ")";
    // The loop above has already added any missing row with a count of 0, which fails there. A
    // difference in size therefore means a row was granted that the table does not list.
    EXPECT_EQ(granted.size(), kGrantScenes.size());
}

// A member's picture and name plate are the same wherever they appear, and two members never share
// a name.
TEST_F(SceneScriptsTest, EachCastMemberKeepsOneNameThroughTheStory) {
    std::map<int, Texts> nameOf;
    std::map<Texts, int> codeOf;
    for (const Scene& s : scenes_) {
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            if (l.cmd != CMD::Actor || l.int1 < 0 || l.int1 == 99) continue;
            const bool monster = IsMonster(l.int1);
            // Monsters skip this half: one monster picture may appear under several names. The
            // check below still holds for them, so one name never stands for two sprites.
            if (!monster) {
                // emplace leaves an existing entry alone, so each later appearance is compared
                // with the first one in the story.
                const auto [at, fresh] = nameOf.emplace(l.int1, l.text);
                EXPECT_TRUE(fresh || at->second == l.text)
                    << Where(s, k) << ": sprite " << l.int1 << " was " << at->second << ", now " << l.text;
            }
            const auto [at, fresh] = codeOf.emplace(l.text, l.int1);
            EXPECT_TRUE(fresh || at->second == l.int1) << Where(s, k) << ": " << l.text << " on two sprites";
        }
    }
}

// Sprite codes against the delivered sprite lists and character tables: a member is shown by the
// picture and under the name of their row, a monster by the picture of a monster row of its name.
// The tables and lists are placeholders until the character content is delivered; until the member
// table holds the rows the scenes name, this check waits for it.
TEST_F(SceneScriptsTest, TheCastMatchesTheCharacterTablesAndSpriteLists) {
    testing_support::HeadlessDriver driver;
    auto& heroes = engine::CreateObject("HeroSprites")->AddComponent<SpriteSet>();
    auto& memberSprites = engine::CreateObject("NPCSprites")->AddComponent<SpriteSet>();
    auto& monsterSprites = engine::CreateObject("BossSprites")->AddComponent<SpriteSet>();
    auto& members = engine::CreateObject("NPCCharaData")->AddComponent<CharacterData>();
    auto& monsters = engine::CreateObject("BossCharaData")->AddComponent<CharacterData>();
    ASSERT_TRUE(heroes.LoadContent(ContentFile::HeroSprites));
    ASSERT_TRUE(memberSprites.LoadContent(ContentFile::GuildMemberSprites));
    ASSERT_TRUE(monsterSprites.LoadContent(ContentFile::MonsterSprites));
    ASSERT_TRUE(members.LoadContent(ContentFile::GuildMembers));
    ASSERT_TRUE(monsters.LoadContent(ContentFile::Monsters));
    struct Cast {
        int code;
        Texts name;
        std::string where;
    };
    // The cast is gathered before anything is compared, because the highest member row decides
    // whether the table is long enough to check at all.
    std::vector<Cast> cast;
    int highestMember = -1;
    for (const Scene& s : scenes_) {
        for (std::size_t k = 0; k < s.lines.size(); ++k) {
            const Line& l = s.lines[k];
            if (l.cmd != CMD::Actor || l.int1 < 0 || l.int1 == 99) continue;
            cast.push_back({l.int1, l.text, Where(s, k)});
            if (IsMember(l.int1)) highestMember = std::max(highestMember, l.int1 - 100);
        }
    }
    ASSERT_GE(highestMember, 0);
    // Rows count from 0, so a highest row of 26 needs at least 27 rows. Skipping leaves the test
    // here, before any row is looked up.
    if (members.CharacterDataTotal() <= highestMember) {
        GTEST_SKIP() << "the member table has " << members.CharacterDataTotal()
                     << " rows and the scenes name row " << highestMember
                     << ": the cast is checked once the character content is delivered";
    }
    for (const Cast& c : cast) {
        SCOPED_TRACE(c.where);
        if (IsMember(c.code)) {
            const int row = c.code - 100;
            const std::shared_ptr<const CharacterSet> r = members.Row(row);
            ASSERT_TRUE(r) << "member row " << row;
            // Code 100 + row shows member sprite entry `row`, which must be the row's own picture.
            EXPECT_EQ(r->Image, row);
            EXPECT_LT(static_cast<std::size_t>(row), memberSprites.Images.size());
            EXPECT_EQ(c.name, (Texts{r->Name_Korean, r->Name_English, r->Name_Japanese}));
        } else if (IsMonster(c.code)) {
            // The last two digits select the picture: code 1012 is entry 12 of the monster
            // sprites.
            const int entry = c.code % 100;
            EXPECT_LT(static_cast<std::size_t>(entry), monsterSprites.Images.size());
            bool named = false;
            for (const CharacterSet& r : *monsters.CharacterSets()) {
                // Several monster rows may share a picture, so it is enough that one row has both
                // this picture and this name in all three languages.
                named = named ||
                        (r.Image == entry && c.name == Texts{r.Name_Korean, r.Name_English, r.Name_Japanese});
            }
            EXPECT_TRUE(named) << "no monster row named " << c.name << " has sprite " << entry;
        } else {
            // Hero sprites only need an existing picture; their names are not compared with a
            // table.
            EXPECT_LT(static_cast<std::size_t>(c.code), heroes.Images.size());
        }
    }
}

}  // namespace
}  // namespace game
