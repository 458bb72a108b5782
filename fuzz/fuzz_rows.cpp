// Content and sheet rows: the JSON row reader, then every row table that takes them.
#include "FuzzSupport.h"
#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/StageData.h"
#include "data/StringStore_Google.h"
#include "engine/Object.h"
#include "services/JsonRows.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

struct World {
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    game::CharacterData& characters = engine::CreateObject("Characters")->AddComponent<game::CharacterData>();
    game::StageData& stages = engine::CreateObject("Stages")->AddComponent<game::StageData>();
    game::AchievementData& achievements =
        engine::CreateObject("Achievements")->AddComponent<game::AchievementData>();
    game::StringStore_Google& texts = engine::CreateObject("Texts")->AddComponent<game::StringStore_Google>();
};

// A refused table keeps its rows.
template <class Table>
void Rebuild(Table& table, const services::JsonRows::Result& file) {
    const int before = table.Total();
    if (!table.Rebuild(file.rows, false) && table.Total() != before)
        fuzz::Fail("a refused table changed its rows");
    for (int k = 0; k < table.Total(); ++k)
        if (table.RowAt(k) == nullptr) fuzz::Fail("a counted row is missing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static World* world = new World();
    const services::JsonRows::Result file = services::JsonRows::Parse(fuzz::Text(data, size));
    if (file.ok != file.error.empty()) fuzz::Fail("rows and an error, or neither");
    if (!file.ok) return 0;
    for (const services::JsonRows::Row& row : file.rows) {
        for (const std::string& column : row.Columns())
            row.Get(column);
    }
    Rebuild(world->characters, file);
    Rebuild(world->stages, file);
    Rebuild(world->achievements, file);
    world->texts.SetTexts(file.rows);
    for (int k = 0; k < world->texts.TextCount(); ++k)
        world->texts.SetStr(k, std::string_view("a"), std::string_view("[1]"));
    return 0;
}
