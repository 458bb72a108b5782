// One word for one thing, in each language. content/texts/Glossary.json names the word the game
// uses for each of its terms, the words once used instead (which must not come back) and the
// phrases where such a word means something else. The check reads every text the player can see:
// the interface texts, the scene lines, the achievement, character and stage rows, and the captions
// the scenes' code writes itself. A second check keeps the class and skill names one to one across
// the three languages, so that one English name never stands for two Korean ones.

#include <gtest/gtest.h>

#include "content/ContentJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using content_test::kLanguages;
using content_test::LoadContent;

namespace fs = std::filesystem;
using nlohmann::json;

// One text the player sees, in the languages it is written in.
struct Unit {
    std::string where;
    std::map<std::string, std::string> text;
};

struct Allowance {
    std::string language;
    std::string phrase;
};

struct Term {
    std::string thing;
    std::map<std::string, std::string> word;
    std::map<std::string, std::vector<std::string>> banned;
    std::vector<Allowance> allowed;
    bool paired = false;
};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Masked(std::string text, const std::string& phrase) {
    if (phrase.empty()) return text;
    for (std::size_t at = text.find(phrase); at != std::string::npos; at = text.find(phrase, at + 1))
        text.replace(at, phrase.size(), "\x01");
    return text;
}

// Korean and Japanese words match anywhere. An English word matches whatever its case, from the
// start of a word: a banned word also inside a longer one ("travellers"), a term's own word only as
// a whole word or its plural, so that "EXP" is not found in "Expedition".
bool Holds(const std::string& language, const std::string& text, const std::string& word,
           bool wholeWord = false) {
    if (word.empty()) return false;
    if (language != "English") return text.find(word) != std::string::npos;
    const std::string haystack = Lower(text);
    const std::string needle = Lower(word);
    for (std::size_t at = haystack.find(needle); at != std::string::npos;
         at = haystack.find(needle, at + 1)) {
        const bool starts = !IsAsciiLetter(needle.front()) || at == 0 || !IsAsciiLetter(haystack[at - 1]);
        std::size_t end = at + needle.size();
        if (end < haystack.size() && haystack[end] == 's') ++end;
        const bool ends = !wholeWord || end >= haystack.size() || !IsAsciiLetter(haystack[end]);
        if (starts && ends) return true;
    }
    return false;
}

std::string WithoutAllowances(const Term& term, const std::string& language, std::string text) {
    for (const Allowance& a : term.allowed) {
        if (a.language == language) text = Masked(text, a.phrase);
    }
    return text;
}

// What is wrong with one unit under one term; empty when nothing is.
std::vector<std::string> Faults(const Term& term, const Unit& unit) {
    std::vector<std::string> faults;
    for (const auto& [language, text] : unit.text) {
        const auto banned = term.banned.find(language);
        if (banned == term.banned.end()) continue;
        const auto own = term.word.find(language);
        std::string rest = WithoutAllowances(term, language, text);
        if (own != term.word.end()) rest = Masked(rest, own->second);
        for (const std::string& word : banned->second) {
            if (Holds(language, rest, word)) {
                faults.push_back(unit.where + " (" + language + ") says \"" + word + "\" for " + term.thing +
                                 "; the word is \"" + (own == term.word.end() ? "" : own->second) +
                                 "\": " + text);
            }
        }
    }
    if (term.paired && unit.text.size() == 3) {
        std::map<std::string, bool> holds;
        for (const auto& [language, text] : unit.text) {
            const auto own = term.word.find(language);
            holds[language] = own != term.word.end() &&
                              Holds(language, WithoutAllowances(term, language, text), own->second, true);
        }
        const bool any = std::any_of(holds.begin(), holds.end(), [](const auto& h) { return h.second; });
        const bool all = std::all_of(holds.begin(), holds.end(), [](const auto& h) { return h.second; });
        if (any && !all) {
            std::string line = unit.where + " names " + term.thing + " in only some languages:";
            for (const char* language : kLanguages) {
                line += std::string(" [") + language + (holds[language] ? " +" : " -") + "] " +
                        unit.text.at(language);
            }
            faults.push_back(line);
        }
    }
    return faults;
}

std::optional<std::vector<Term>> ReadGlossary(const json& file) {
    if (!file.is_object() || !file.contains("terms") || !file["terms"].is_array()) return std::nullopt;
    std::vector<Term> terms;
    for (const json& entry : file["terms"]) {
        if (!entry.is_object()) return std::nullopt;
        Term term;
        term.thing = entry.value("thing", std::string());
        for (const char* language : kLanguages) {
            if (entry.contains(language) && entry[language].is_string())
                term.word[language] = entry[language].get<std::string>();
        }
        const json banned = entry.value("not", json::object());
        for (const auto& [language, words] : banned.items()) {
            if (!words.is_array()) return std::nullopt;
            for (const json& word : words) {
                if (!word.is_string()) return std::nullopt;
                term.banned[language].push_back(word.get<std::string>());
            }
        }
        const json allowed = entry.value("allow", json::array());
        for (const json& allow : allowed) {
            if (!allow.is_object()) return std::nullopt;
            for (const char* language : kLanguages) {
                if (allow.contains(language) && allow[language].is_string())
                    term.allowed.push_back({language, allow[language].get<std::string>()});
            }
        }
        term.paired = entry.value("paired", false);
        terms.push_back(term);
    }
    return terms;
}

// ---- The texts the player sees.

void AddTriple(std::vector<Unit>& units, const std::string& where, const json& row, const std::string& korean,
               const std::string& english, const std::string& japanese) {
    Unit unit{where, {}};
    const std::pair<const char*, const std::string*> cells[] = {
        {"Korean", &korean}, {"English", &english}, {"Japanese", &japanese}};
    for (const auto& [language, column] : cells) {
        if (row.contains(*column) && row[*column].is_string())
            unit.text[language] = row[*column].get<std::string>();
    }
    const bool empty =
        std::all_of(unit.text.begin(), unit.text.end(), [](const auto& t) { return t.second.empty(); });
    if (!unit.text.empty() && !empty) units.push_back(unit);
}

// A C++ string literal sequence starting at `at` ("a" "b" ...), unescaped; `at` ends after it.
std::optional<std::string> Literals(const std::string& source, std::size_t& at) {
    std::string out;
    bool any = false;
    while (true) {
        while (at < source.size() && std::isspace(static_cast<unsigned char>(source[at])))
            ++at;
        if (at >= source.size() || source[at] != '"') break;
        any = true;
        for (++at; at < source.size() && source[at] != '"'; ++at) {
            if (source[at] == '\\' && at + 1 < source.size()) {
                const char e = source[++at];
                out += e == 'n' ? '\n' : e;
            } else {
                out += source[at];
            }
        }
        ++at;
    }
    if (!any) return std::nullopt;
    return out;
}

// The captions the scenes' code writes: constexpr Words kName{"korean", "english", "japanese"}.
std::vector<Unit> CodeCaptions() {
    std::vector<Unit> units;
    const fs::path src = fs::path(GUILDHALL_SOURCE_DIR) / "src";
    if (!fs::exists(src)) return units;
    for (const auto& file : fs::recursive_directory_iterator(src)) {
        const std::string ext = file.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        std::ifstream in(file.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string source = buffer.str();
        const std::string marker = "Words ";
        for (std::size_t at = source.find(marker); at != std::string::npos;
             at = source.find(marker, at + 1)) {
            std::size_t p = at + marker.size();
            const std::size_t nameEnd = source.find_first_of("{;(),=", p);
            if (nameEnd == std::string::npos || source[nameEnd] != '{') continue;
            const std::string name = source.substr(p, nameEnd - p);
            p = nameEnd + 1;
            Unit unit{fs::relative(file.path(), src).string() + " " + name, {}};
            for (const char* language : kLanguages) {
                const auto literal = Literals(source, p);
                if (!literal) break;
                unit.text[language] = *literal;
                while (p < source.size() &&
                       (std::isspace(static_cast<unsigned char>(source[p])) || source[p] == ','))
                    ++p;
            }
            if (unit.text.size() == 3) units.push_back(unit);
        }
    }
    return units;
}

std::vector<Unit> DeliveredTexts() {
    std::vector<Unit> units;
    const json texts = LoadContent("texts/TextData.json");
    for (std::size_t id = 0; texts.is_array() && id < texts.size(); ++id)
        AddTriple(units, "text " + std::to_string(id), texts[id], "Korean", "English", "Japanese");

    const fs::path tables = fs::path(GUILDHALL_SOURCE_DIR) / "content" / "tables";
    std::vector<fs::path> files;
    if (fs::exists(tables)) {
        for (const auto& file : fs::directory_iterator(tables)) {
            if (file.path().extension() == ".json") files.push_back(file.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string name = path.stem().string();
        const json rows = LoadContent("tables/" + path.filename().string());
        if (!rows.is_array()) continue;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const json& row = rows[k];
            if (!row.is_object()) continue;
            const std::string where = name + " element " + std::to_string(k);
            if (name.rfind("Scene", 0) == 0) {
                AddTriple(units, where, row, "Korean", "English", "Japanese");
            } else if (name == "Achievement") {
                AddTriple(units, where + " title", row, "TitleKorean", "TitleEnglish", "TitleJapanese");
                AddTriple(units, where + " description", row, "DescriptionKorean", "DescriptionEnglish",
                          "DescriptionJapanese");
                AddTriple(units, where + " name", row, "-", "Name", "-");
            } else if (k > 0) {
                // Element 0 of the character and stage tables holds column notes, never shown.
                for (const char* column : {"Name", "Class", "S1Name", "S2Name", "Description"}) {
                    const std::string c = column;
                    AddTriple(units, where + " " + c, row, c, c + "_English", c + "_Japanese");
                }
            }
        }
    }
    for (Unit& unit : CodeCaptions())
        units.push_back(unit);
    return units;
}

class GlossaryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        glossary_ = ReadGlossary(LoadContent("texts/Glossary.json"));
        units_ = DeliveredTexts();
    }

    void SetUp() override {
        ASSERT_TRUE(glossary_.has_value()) << "content/texts/Glossary.json is missing or malformed";
        ASSERT_GT(units_.size(), 1000u) << "the delivered texts could not be read";
    }

    static std::optional<std::vector<Term>> glossary_;
    static std::vector<Unit> units_;
};

std::optional<std::vector<Term>> GlossaryTest::glossary_;
std::vector<Unit> GlossaryTest::units_;

TEST_F(GlossaryTest, EachTermNamesItsWordsAndEveryExceptionStillMatters) {
    std::set<std::string> things;
    for (const Term& term : *glossary_) {
        EXPECT_FALSE(term.thing.empty());
        EXPECT_TRUE(things.insert(term.thing).second) << "two terms for " << term.thing;
        EXPECT_FALSE(term.word.empty()) << term.thing << " names no word";
        for (const auto& [language, words] : term.banned) {
            EXPECT_EQ(term.word.count(language), 1u)
                << term.thing << ": words banned in " << language << " without the one to use";
            for (const std::string& word : words) {
                EXPECT_FALSE(word.empty()) << term.thing;
                EXPECT_NE(word, term.word.count(language) ? term.word.at(language) : "") << term.thing;
            }
        }
        // An exception that no text needs any more is dropped, so that it cannot hide a new fault.
        for (const Allowance& a : term.allowed) {
            const auto banned = term.banned.find(a.language);
            const bool shieldsSomething =
                banned != term.banned.end() &&
                std::any_of(banned->second.begin(), banned->second.end(),
                            [&](const std::string& w) { return Holds(a.language, a.phrase, w); });
            EXPECT_TRUE(shieldsSomething)
                << term.thing << ": the exception \"" << a.phrase << "\" holds none of the banned words";
            const bool used = std::any_of(units_.begin(), units_.end(), [&](const Unit& u) {
                const auto text = u.text.find(a.language);
                return text != u.text.end() && text->second.find(a.phrase) != std::string::npos;
            });
            EXPECT_TRUE(used) << term.thing << ": no text holds the exception \"" << a.phrase << "\"";
        }
    }
}

TEST_F(GlossaryTest, EveryTextUsesTheGlossaryWords) {
    std::size_t checked = 0;
    for (const Term& term : *glossary_) {
        for (const Unit& unit : units_) {
            ++checked;
            for (const std::string& fault : Faults(term, unit))
                ADD_FAILURE() << fault;
        }
    }
    EXPECT_GT(checked, 0u);
}

// The check itself, on small made-up texts: the variant is found, the chosen word and the
// exceptions are not, English is matched by word start and without regard to case.
TEST(GlossaryCheck, FindsVariantsAndPassesTheChosenWordsAndTheExceptions) {
    const json file = json::parse(R"({"terms": [
        {"thing": "party", "Korean": "파티", "English": "party", "Japanese": "パーティー",
         "not": {"Japanese": ["パーティ"]}, "paired": true},
        {"thing": "guild master", "English": "Guild Master", "not": {"English": ["guild master"]}},
        {"thing": "mage", "Korean": "마법사", "not": {"Korean": ["메이지"]},
         "allow": [{"Korean": "아크메이지", "why": "a class of its own"}]},
        {"thing": "EXP", "English": "EXP", "not": {"English": ["experience"]}}
    ]})");
    const auto terms = ReadGlossary(file);
    ASSERT_TRUE(terms.has_value());
    ASSERT_EQ(terms->size(), 4u);
    const auto count = [&](const Unit& unit) {
        std::size_t n = 0;
        for (const Term& term : *terms)
            n += Faults(term, unit).size();
        return n;
    };
    struct Case {
        const char* what;
        Unit unit;
        std::size_t faults;
    };
    const Case cases[] = {
        {"the chosen words",
         {"a", {{"Korean", "파티 결성"}, {"English", "Party up"}, {"Japanese", "パーティー結成"}}},
         0},
        {"the short Japanese form",
         {"b", {{"Korean", "파티 결성"}, {"English", "Party up"}, {"Japanese", "パーティ結成"}}},
         2},  // the variant, and the chosen word missing from one language
        {"a term named in two languages only",
         {"c", {{"Korean", "파티 결성"}, {"English", "Form up"}, {"Japanese", "パーティー結成"}}},
         1},
        {"another capitalisation", {"d", {{"English", "The guild master rests"}}}, 1},
        {"the chosen capitalisation", {"e", {{"English", "The Guild Master rests"}}}, 0},
        {"a banned word inside an exception", {"f", {{"Korean", "아크메이지 레벨 10"}}}, 0},
        {"the banned word on its own", {"g", {{"Korean", "메이지 레벨 10"}}}, 1},
        {"an English variant at a word start", {"h", {{"English", "Experience +30%"}}}, 1},
        {"an English variant inside another word", {"i", {{"English", "Inexperienced"}}}, 0},
        {"a paired word inside a longer word",
         {"j", {{"Korean", "파티 결성"}, {"English", "Partying"}, {"Japanese", "パーティー結成"}}},
         1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(c.unit), c.faults) << c.what;
}

// ---- Class and skill names: one name in one language stands for one name in each other.

TEST(NameTranslations, ClassAndSkillNamesTranslateOneToOne) {
    struct Column {
        const char* table;
        const char* column;
        const char* group;
    };
    const Column columns[] = {
        {"HeroCharaData", "Name", "class"},   {"HeroCharaData", "Class", "class"},
        {"NPCCharaData", "Class", "class"},   {"BossCharaData", "Class", "class"},
        {"HeroCharaData", "S1Name", "skill"}, {"HeroCharaData", "S2Name", "skill"},
        {"NPCCharaData", "S1Name", "skill"},  {"NPCCharaData", "S2Name", "skill"},
        {"BossCharaData", "S1Name", "skill"}, {"BossCharaData", "S2Name", "skill"},
    };
    // group -> language pair -> name -> (the other language's names, where each was found)
    std::map<std::string, std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>>
        seen;
    std::size_t names = 0;
    for (const Column& c : columns) {
        const json rows = LoadContent(std::string("tables/") + c.table + ".json");
        ASSERT_TRUE(rows.is_array()) << c.table;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const std::string base = c.column;
            const std::map<std::string, std::string> name = {
                {"Korean", rows[k].value(base, std::string())},
                {"English", rows[k].value(base + "_English", std::string())},
                {"Japanese", rows[k].value(base + "_Japanese", std::string())}};
            if (name.at("Korean").empty()) continue;
            ++names;
            const std::string where = std::string(c.table) + " row " + std::to_string(k - 1) + " " + c.column;
            for (const auto& [from, text] : name) {
                for (const auto& [to, other] : name) {
                    if (from != to) seen[c.group][from + " to " + to][text].emplace(other, where);
                }
            }
        }
    }
    EXPECT_GT(names, 200u);
    for (const auto& [group, pairs] : seen) {
        for (const auto& [pair, byName] : pairs) {
            for (const auto& [name, others] : byName) {
                if (others.size() < 2) continue;
                std::string list;
                for (const auto& [other, where] : others)
                    list += " \"" + other + "\" (" + where + ")";
                ADD_FAILURE() << "the " << group << " name \"" << name << "\" (" << pair
                              << ") stands for several names:" << list;
            }
        }
    }
}

}  // namespace
