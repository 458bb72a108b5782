// Checks of the delivered content tables: the interface texts with their reference list, the
// achievement rows and the price table. These files are edited by hand, so the tests look for the
// mistakes that hand edits make: a missing language, a placeholder lost in one translation, a row
// shifted out of place, a reward or a price that makes no sense.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/ContentJson.h"
#include "data/AchieveName.h"

namespace {

using content_test::kLanguages;
using content_test::LoadContent;

using nlohmann::json;

// Collects the bracketed numbers of a text as a set, so order and repetition are lost: "[1] of
// [0], [0]" gives {"[0]", "[1]"}. A translation may therefore reorder or repeat its placeholders
// and still compare equal. Brackets around anything but digits are ignored.
std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex pattern(R"(\[[0-9]+\])");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator();
         ++it) {
        found.insert(it->str());
    }
    return found;
}

// Strips only spaces and tabs from both ends; a full-width space stays. For " a b\t", first is 1
// and last is 3, so three characters from index 1 remain: "a b". A text of blanks alone has no
// first character to keep and gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Counts UTF-8 characters by skipping continuation bytes, which have the bit pattern 10xxxxxx. A
// Hangul syllable takes three bytes but only its lead byte is counted, so it adds 1. The cast to
// unsigned char keeps the mask independent of whether char is signed.
std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Accepts the ASCII mark and the full-width one common in Japanese text, ignoring blanks after it.
// The full-width mark is three bytes long, so it needs a suffix comparison, and the size test
// before it keeps the unsigned subtraction from wrapping on shorter texts.
bool EndsWithQuestionMark(const std::string& text) {
    const std::string t = Trimmed(text);
    const std::string fullWidth = "\xEF\xBC\x9F";  // U+FF1F
    return (!t.empty() && t.back() == '?') ||
           (t.size() >= fullWidth.size() &&
            t.compare(t.size() - fullWidth.size(), fullWidth.size(), fullWidth) == 0);
}

// Shares one loaded copy of the text table and its reference list among the tests of this suite. A
// text's id is its row index in rows_, while byId_ gives the reference entry for the same id; the
// tests compare the two sides and do not modify them.
class TextTableTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. It indexes only entries with an integer id and
    // makes no assertions; SetUp reports unusable files. If an id occurs twice, the later entry
    // replaces the earlier one in byId_, so duplicates can be seen only in reference_ itself.
    static void SetUpTestSuite() {
        rows_ = LoadContent("texts/TextData.json");
        reference_ = LoadContent("texts/TextData-reference.json");
        // The map is static and outlives a run of the suite, so entries from an earlier run in the
        // same process must go before it is filled again.
        byId_.clear();
        if (reference_.is_object() && reference_.contains("texts") && reference_["texts"].is_array()) {
            for (const auto& entry : reference_["texts"]) {
                if (entry.contains("id") && entry["id"].is_number_integer())
                    byId_[entry["id"].get<int>()] = entry;
            }
        }
    }

    // A fatal failure here keeps the test body from running, so the tests can iterate rows_ and
    // index reference_["texts"] without checking their types again.
    void SetUp() override {
        ASSERT_TRUE(rows_.is_array()) << "content/texts/TextData.json is missing or is not a JSON array";
        ASSERT_TRUE(reference_.is_object() && reference_.contains("texts") && reference_["texts"].is_array())
            << "content/texts/TextData-reference.json is missing or has no \"texts\" list";
    }

    // A missing column reads as an empty string, but a row that is not an object or a cell that is
    // not a string makes value() throw. An id outside the table throws from at(); a negative one
    // becomes a huge index through the cast and ends the same way.
    static std::string Cell(int id, const char* language) {
        const auto& row = rows_.at(static_cast<std::size_t>(id));
        return row.value(language, std::string());
    }

    static json rows_;
    static json reference_;
    static std::map<int, json> byId_;
};

json TextTableTest::rows_;
json TextTableTest::reference_;
std::map<int, json> TextTableTest::byId_;

TEST_F(TextTableTest, RowsCarryExactlyTheThreeLanguageColumnsAsText) {
    for (std::size_t id = 0; id < rows_.size(); ++id) {
        const auto& row = rows_[id];
        ASSERT_TRUE(row.is_object()) << "row " << id;
        // The count of three together with the three name checks below rules out both a missing
        // and an additional column.
        EXPECT_EQ(row.size(), 3u) << "row " << id << " has other columns than Korean, English, Japanese";
        for (const char* language : kLanguages) {
            ASSERT_TRUE(row.contains(language) && row[language].is_string())
                << "row " << id << " " << language;
        }
    }
}

// Rows are numbered from 0, so a highest id of 9 needs exactly 10 rows. Rows appended without a
// reference entry, or lost from the end, break this equality. The emptiness check must come first
// because rbegin() of an empty map cannot be dereferenced.
TEST_F(TextTableTest, TableEndsAtTheHighestReferencedText) {
    ASSERT_FALSE(byId_.empty());
    const int highest = byId_.rbegin()->first;
    EXPECT_EQ(rows_.size(), static_cast<std::size_t>(highest + 1));
    // The default of -1 can never equal a row count, so a missing rowCount fails as well.
    EXPECT_EQ(reference_.value("rowCount", -1), static_cast<int>(rows_.size()));
}

TEST_F(TextTableTest, ReferenceListsEachTextOnceInOrderWithItsUsers) {
    // Starting at -1 lets id 0 pass and makes a negative first id fail.
    int previous = -1;
    // Walks the raw list instead of byId_, because the map sorts its keys and merges duplicates,
    // which would hide exactly what is checked here.
    for (const auto& entry : reference_["texts"]) {
        ASSERT_TRUE(entry.contains("id") && entry["id"].is_number_integer()) << entry.dump();
        const int id = entry["id"].get<int>();
        EXPECT_GT(id, previous) << "ids must rise strictly; duplicate or out of order at " << id;
        previous = id;
        ASSERT_TRUE(entry.contains("users") && entry["users"].is_array() && !entry["users"].empty()) << id;
        for (const auto& user : entry["users"]) {
            EXPECT_TRUE(user.is_string() && !user.get<std::string>().empty()) << id;
        }
        EXPECT_FALSE(entry.value("purpose", std::string()).empty()) << id;
        EXPECT_TRUE(entry.contains("placeholders") && entry["placeholders"].is_array()) << id;
    }
}

TEST_F(TextTableTest, ReferencedTextsAreWrittenInEveryLanguage) {
    for (const auto& [id, entry] : byId_) {
        // Stops before Cell is called with an id beyond the table. A negative id fails too, since
        // the cast turns it into a very large number.
        ASSERT_LT(static_cast<std::size_t>(id), rows_.size()) << "text " << id << " has no row";
        for (const char* language : kLanguages) {
            EXPECT_FALSE(Trimmed(Cell(id, language)).empty()) << "text " << id << " is empty in " << language;
        }
    }
}

// The counterpart of the previous test: there a listed id needs a text, here an unlisted row must
// have none. The cells are compared untrimmed, so even a single blank counts as content.
TEST_F(TextTableTest, RowsNoCodeUsesStayEmpty) {
    for (std::size_t id = 0; id < rows_.size(); ++id) {
        if (byId_.count(static_cast<int>(id)) != 0) continue;
        for (const char* language : kLanguages) {
            EXPECT_EQ(Cell(static_cast<int>(id), language), "")
                << "row " << id << " holds a text but is not on the reference list";
        }
    }
}

// Korean serves as the yardstick for the other two columns. This covers unlisted rows too and
// needs no reference entry, whereas the next test compares listed rows with their declared
// placeholders.
TEST_F(TextTableTest, PlaceholdersAgreeAcrossLanguages) {
    for (std::size_t id = 0; id < rows_.size(); ++id) {
        const auto korean = Placeholders(Cell(static_cast<int>(id), "Korean"));
        EXPECT_EQ(Placeholders(Cell(static_cast<int>(id), "English")), korean) << "text " << id;
        EXPECT_EQ(Placeholders(Cell(static_cast<int>(id), "Japanese")), korean) << "text " << id;
    }
}

// Checks three things for each listed text: its declared placeholders are among those in fillable,
// each has an entry under "fills", and each language holds exactly the declared set. A placeholder
// missing from a translation and one missing from the list both fail the last comparison.
TEST_F(TextTableTest, RowsHoldExactlyThePlaceholdersTheCodeFills) {
    const std::set<std::string> fillable = {"[0]", "[1]", "[2]"};
    for (const auto& [id, entry] : byId_) {
        std::set<std::string> listed;
        // Without a "placeholders" entry the set stays empty, and the texts must then contain no
        // placeholder at all.
        for (const auto& p : entry.value("placeholders", json::array()))
            listed.insert(p.get<std::string>());
        for (const auto& p : listed) {
            EXPECT_EQ(fillable.count(p), 1u)
                << "text " << id << ": the text lookup fills only [0] to [2], not " << p;
            // The contains() test has to come first: entry is const here, and operator[] on a
            // const object requires the key to exist.
            EXPECT_TRUE(entry.contains("fills") && entry["fills"].contains(p))
                << "text " << id << ": placeholder " << p << " has no description of what fills it";
        }
        for (const char* language : kLanguages) {
            EXPECT_EQ(Placeholders(Cell(id, language)), listed) << "text " << id << " in " << language;
        }
    }
}

// The code computes these numbers from an index, so a gap would show an empty label.
TEST_F(TextTableTest, NumberedSeriesAreComplete) {
    // Describes the ids first, first + step, and so on, count of them in total. With 219, 2, 5
    // that is 219, 221, 223, 225 and 227; the announcements starting at 220 fill the even numbers
    // between and after them.
    struct Series {
        const char* what;
        int first;
        int step;
        int count;
    };
    // Some ranges touch: the nine titles from 321 end at 329 and the descriptions begin at 330, so
    // a tenth type would land on the first description. The cloud-save modes count downwards, with
    // mode 0 at 388 and mode 2 at 386, but are listed from the lowest id.
    const Series series[] = {
        {"shop buff names, 219 + 2k for the sold buffs", 219, 2, 5},
        {"shop buff announcements, 220 + 2k", 220, 2, 5},
        {"campaign area descriptions, 300 + area", 300, 1, 4},
        {"special-mission titles, 321 + type", 321, 1, 9},
        {"special-mission descriptions, 330 + type", 330, 1, 9},
        {"special-mission lines, 345 + type", 345, 1, 9},
        {"cloud-save modes, 388 - mode", 386, 1, 3},
        {"language names, 391 + language", 391, 1, 3},
        {"stat sheet labels", 147, 1, 12},
        {"attack kinds, 177 + AttackType", 177, 1, 2},
        {"skill descriptions and their words", 180, 1, 26},
        {"skill descriptions", 250, 1, 7},
        {"skill descriptions", 264, 1, 6},
        {"sign-in notices", 417, 1, 8},
    };
    for (const auto& s : series) {
        for (int k = 0; k < s.count; ++k) {
            const int id = s.first + k * s.step;
            // Being listed is enough here, because ReferencedTextsAreWrittenInEveryLanguage
            // already requires a text in each column of a listed id.
            EXPECT_EQ(byId_.count(id), 1u) << s.what << ": text " << id << " is not on the reference list";
        }
    }
}

TEST_F(TextTableTest, QuestionsEndWithAQuestionMark) {
    for (const auto& [id, entry] : byId_) {
        // Selection depends on the exact purpose string; an entry with a different spelling or no
        // purpose is passed over.
        if (entry.value("purpose", std::string()) != "question") continue;
        for (const char* language : kLanguages) {
            EXPECT_TRUE(EndsWithQuestionMark(Cell(id, language))) << "text " << id << " in " << language;
        }
    }
}

TEST_F(TextTableTest, MessageBoxTitlesAreShort) {
    // The limit is in characters, not bytes: 24 Hangul syllables occupy 72 bytes and still pass.
    constexpr std::size_t kMaxTitle = 24;
    for (const auto& [id, entry] : byId_) {
        if (entry.value("purpose", std::string()) != "message box title") continue;
        for (const char* language : kLanguages) {
            EXPECT_LE(CodePoints(Cell(id, language)), kMaxTitle) << "text " << id << " in " << language;
        }
    }
}

TEST_F(TextTableTest, TextsAreSingleLines) {
    // Line breaks are added by the code that joins texts; one inside a text would break the layout.
    for (std::size_t id = 0; id < rows_.size(); ++id) {
        for (const char* language : kLanguages) {
            const std::string text = Cell(static_cast<int>(id), language);
            // The cast matters where char is signed: bytes of Korean or Japanese characters would
            // be negative there and count as control characters. Tabs are rejected along with line
            // breaks.
            EXPECT_TRUE(std::none_of(text.begin(), text.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
                << "text " << id << " in " << language << " holds a control character";
        }
    }
}

TEST_F(TextTableTest, ResetConfirmWordCanBeTypedExactly) {
    // The typed word is compared character for character, so surrounding blanks could never match.
    for (const char* language : kLanguages) {
        // The id is fixed, so a table with fewer than 411 rows makes Cell throw here.
        const std::string word = Cell(410, language);
        EXPECT_FALSE(word.empty()) << language;
        EXPECT_EQ(Trimmed(word), word) << language;
    }
}

// ---------------------------------------------------------------------------------------------------

class AchievementTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        rows_ = LoadContent("tables/Achievement.json");
        ASSERT_TRUE(rows_.is_array()) << "content/tables/Achievement.json is missing or is not a JSON array";
        for (const auto& row : rows_)
            ASSERT_TRUE(row.is_object());
    }

    // Returns the first row with that name, or -1 if there is none; callers must check for -1
    // before casting the result to an index.
    int IndexOf(const std::string& name) const {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            if (rows_[k].value("AchieveName", std::string()) == name) return static_cast<int>(k);
        }
        return -1;
    }

    json rows_;
};

TEST_F(AchievementTableTest, FortyRowsInEnumerationOrder) {
    // Row k belongs to achievement k: its name must be the enumerator's.
    ASSERT_EQ(game::kAchievementCount, 40);
    ASSERT_EQ(rows_.size(), 40u);
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        EXPECT_EQ(rows_[k].value("AchieveName", std::string()), game::AchieveNameText(static_cast<int>(k)))
            << "row " << k;
    }
}

TEST_F(AchievementTableTest, RowsHaveNameCodeAndPositiveGold) {
    std::set<std::string> codes;
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const auto& row = rows_[k];
        // The import keeps only rows with a "Name" cell; a row without one would shift every later row.
        EXPECT_FALSE(row.value("Name", std::string()).empty()) << "row " << k;
        const std::string code = row.value("Code", std::string());
        EXPECT_FALSE(code.empty()) << "row " << k;
        // insert() reports false in second when the code is already in the set, so the message
        // names the later of two rows sharing a code.
        EXPECT_TRUE(codes.insert(code).second) << "row " << k << " repeats the code " << code;
        ASSERT_TRUE(row.contains("Gold") && row["Gold"].is_number_integer()) << "row " << k;
        EXPECT_GT(row["Gold"].get<int>(), 0) << "row " << k;
    }
}

TEST_F(AchievementTableTest, CodesMatchTheGameServicesSettings) {
    // The list pays row k for the platform identifier in its Code, while the reports use the
    // settings' identifier of achievement k; both must name the same reward flag.
    const json settings = LoadContent("settings.json");
    ASSERT_TRUE(settings.is_object());
    // The two value() calls step down through the nested sections, each replacing a missing level
    // with an empty object, so a missing section shows up as the first name not found in the loop.
    const json ids = settings.value("gameservices", json::object()).value("achievements", json::object());
    ASSERT_TRUE(ids.is_object()) << "settings.json has no gameservices.achievements";
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const std::string name = rows_[k].value("AchieveName", std::string());
        // Must be fatal, because ids is const and indexing it with an absent key is not allowed.
        ASSERT_TRUE(ids.contains(name)) << name;
        EXPECT_EQ(rows_[k].value("Code", std::string()), ids[name].get<std::string>()) << "row " << k;
    }
}

TEST_F(AchievementTableTest, RewardsDoNotFallAsASeriesGetsHarder) {
    // Each series from the easiest to the hardest; the orc pair is enumerated hardest first.
    const std::vector<std::vector<const char*>> series = {
        {"achievementFirstLevel10Destiny", "achievementFirstLevel50Destiny", "achievementVeteranAdventurer"},
        {"achievementFirstGift", "achievementWillYouBeWithMe", "achievementLovers", "achievementCasanova"},
        {"achievement20GuildMembers", "achievement30GuildMembers"},
        {"achievement20KindsOfDestinies", "achievement30KindsOfDestinies"},
        {"achievementGoblinKiller", "achievementGoblinSlayer"},
        {"achievementNightmareOfOrcs", "achievementFearOfOrcs"},
        {"achievementBeastHunter", "achievementBeastMaster"},
        {"achievementExorcist", "achievementMasterExorcist"},
        {"achievementSlimeSweeper", "achievementSlimeBuster"},
        {"achievementDemonHunter", "achievementDemonSlayer"},
        {"achievementCampaign1Cleared", "achievementCampaign2Cleared", "achievementCampaign3Cleared",
         "achievementCampaign4Cleared"},
    };
    for (const auto& chain : series) {
        // Starts again at 0 for each chain, so only neighbours within one series are compared.
        // Equal rewards pass: 100, 100, 300 is accepted, while 100, 300, 200 fails at the third
        // name.
        int previousGold = 0;
        for (const char* name : chain) {
            const int k = IndexOf(name);
            // A misspelt or renamed achievement stops here instead of turning -1 into a huge
            // index.
            ASSERT_GE(k, 0) << name;
            const int gold = rows_[static_cast<std::size_t>(k)].value("Gold", 0);
            EXPECT_GE(gold, previousGold) << name << " pays less than the easier one before it";
            previousGold = gold;
        }
    }
}

TEST_F(AchievementTableTest, PlatformTitlesAndDescriptionsInEveryLanguage) {
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        for (const char* language : kLanguages) {
            EXPECT_FALSE(Trimmed(rows_[k].value(std::string("Title") + language, std::string())).empty())
                << "row " << k << " title in " << language;
            EXPECT_FALSE(
                Trimmed(rows_[k].value(std::string("Description") + language, std::string())).empty())
                << "row " << k << " description in " << language;
        }
        // The default of -1 lies outside the two accepted values, so a row without "Hidden" fails
        // as well.
        const int hidden = rows_[k].value("Hidden", -1);
        EXPECT_TRUE(hidden == 0 || hidden == 1) << "row " << k;
    }
}

// ---------------------------------------------------------------------------------------------------

class PriceTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        prices_ = LoadContent("tables/Price.json");
        ASSERT_TRUE(prices_.is_object()) << "content/tables/Price.json is missing or is not a JSON object";
    }

    json prices_;
};

// Builds both keys from the operation's name, so "Gift" requires "priceGiftBase" and
// "priceGiftExt". The base must be positive in each case; the step may be zero only for operations
// whose level does not grow.
TEST_F(PriceTableTest, EveryOperationHasABaseAndAStep) {
    struct Operation {
        const char* name;
        bool levelGrows;  // callers pass a level that changes during play
    };
    const Operation operations[] = {
        {"UpgradeSmite", true},  {"StockUpSmite", true}, {"RefillSmite", true}, {"UpdateGuild", false},
        {"RecoverGuild", false}, {"SummonHero", true},   {"RandomHero", false}, {"Gift", true},
        {"Propose", true},       {"Training", true},
    };
    for (const auto& op : operations) {
        const std::string base = std::string("price") + op.name + "Base";
        const std::string step = std::string("price") + op.name + "Ext";
        ASSERT_TRUE(prices_.contains(base) && prices_[base].is_number_integer()) << base;
        ASSERT_TRUE(prices_.contains(step) && prices_[step].is_number_integer()) << step;
        EXPECT_GT(prices_[base].get<int>(), 0) << base;
        if (op.levelGrows) {
            EXPECT_GT(prices_[step].get<int>(), 0) << step << ": a later purchase must not cost the same";
        } else {
            EXPECT_GE(prices_[step].get<int>(), 0) << step;
        }
    }
    // Ten operations with two fields each plus ItemPrice make 21. Since the loop has already
    // proved the 20 names present, a different total points to an unexpected field or a missing
    // ItemPrice.
    EXPECT_EQ(prices_.size(), 21u) << "20 base and step fields and ItemPrice";
}

TEST_F(PriceTableTest, SixPositiveBuffPrices) {
    ASSERT_TRUE(prices_.contains("ItemPrice") && prices_["ItemPrice"].is_array());
    // Fatal, since the loop below indexes six elements without looking at the size again.
    ASSERT_EQ(prices_["ItemPrice"].size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        ASSERT_TRUE(prices_["ItemPrice"][k].is_number_integer()) << "buff " << k;
        EXPECT_GT(prices_["ItemPrice"][k].get<int>(), 0) << "buff " << k;
    }
}

}  // namespace
