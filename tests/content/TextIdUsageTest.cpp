// Every TextId the game's code names must be on the text table's reference list (and so have a
// text in all three languages, which ContentTablesTest checks). The code names a TextId either as
// the literal first argument of a text lookup (SetStr, Str, Text) or as a named constant.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::set<int> ReferencedIds() {
    std::ifstream in(std::string(GUILDHALL_SOURCE_DIR) + "/content/texts/TextData-reference.json");
    const nlohmann::json reference = nlohmann::json::parse(in, nullptr, false);
    std::set<int> ids;
    if (!reference.is_object() || !reference.contains("texts")) return ids;
    for (const auto& entry : reference["texts"])
        ids.insert(entry.value("id", -1));
    return ids;
}

// TextId -> the first place that names it.
std::map<int, std::string> IdsNamedByTheCode() {
    static const std::regex lookup(R"(\b(?:SetStr|Str|Text)\(\s*([0-9]+)\s*[,)])");
    static const std::regex constant(R"(constexpr\s+int\s+k\w*(?:Text|Title)\w*\s*=\s*([0-9]+)\s*;)");
    std::map<int, std::string> found;
    const fs::path src = fs::path(GUILDHALL_SOURCE_DIR) / "src";
    for (const char* folder :
         {"data", "progress", "widgets", "flow", "guild", "battle", "screens", "story", "scenes"}) {
        if (!fs::exists(src / folder)) continue;
        for (const auto& file : fs::recursive_directory_iterator(src / folder)) {
            const std::string ext = file.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(file.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string body = text.str();
            for (const std::regex* pattern : {&lookup, &constant}) {
                for (auto it = std::sregex_iterator(body.begin(), body.end(), *pattern);
                     it != std::sregex_iterator(); ++it) {
                    found.emplace(std::stoi((*it)[1].str()), fs::relative(file.path(), src).string());
                }
            }
        }
    }
    return found;
}

TEST(TextIdUsage, EveryTextIdTheCodeNamesIsOnTheReferenceList) {
    const std::set<int> referenced = ReferencedIds();
    ASSERT_FALSE(referenced.empty()) << "the reference list could not be read";
    const std::map<int, std::string> named = IdsNamedByTheCode();
    ASSERT_GE(named.size(), 10u) << "the scan found almost no TextIds: has the code's form changed?";
    for (const auto& [id, where] : named) {
        EXPECT_TRUE(referenced.count(id) == 1) << "TextId " << id << " (named in " << where
                                               << ") is not on content/texts/TextData-reference.json";
    }
}

}  // namespace
