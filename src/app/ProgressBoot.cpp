/*
 * Builds the objects that hold the player's progress, then waits frame by frame until the sign-in
 * has ended and loads the record once. Create makes the tables first, sizes the record, hands it a
 * function that reads the character tables, and adds the component last. Update then drives the
 * sign-in and the load through the two flags.
 */
#include "app/ProgressBoot.h"

#include "data/AchievementData.h"
#include "data/ContentFile.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"

namespace app {
namespace {

// Under `parent`, or a root of its own for a table that keeps itself across scene loads.
template <class Table>
Table& DeliveredTable(engine::Runtime& runtime, engine::Object* parent, const char* name,
                      std::string_view file) {
    Table& table = runtime.CreateObject(name, parent).AddComponent<Table>();
    table.autoUpdate = false;
    table.TableName = name;
    table.LoadContent(file);
    return table;
}

}  // namespace

void ProgressBoot::Create(engine::Runtime& runtime) {
    engine::Object& root = runtime.CreateObject("Progress");
    // The three character tables and the component sit under this root, so this one call keeps
    // them through scene loads.
    runtime.DontDestroyOnLoad(root);
    auto& heroes = DeliveredTable<game::CharacterData>(runtime, &root, "HeroCharaData",
                                                       game::ContentFile::HeroCharacters);
    auto& members =
        DeliveredTable<game::CharacterData>(runtime, &root, "NPCCharaData", game::ContentFile::GuildMembers);
    auto& monsters =
        DeliveredTable<game::CharacterData>(runtime, &root, "BossCharaData", game::ContentFile::Monsters);
    // A null parent makes this table a root of its own, outside "Progress".
    DeliveredTable<game::AchievementData>(runtime, nullptr, "AchievementData",
                                          game::ContentFile::Achievements);
    auto& texts = runtime.CreateObject("StringStore_Google").AddComponent<game::StringStore_Google>();
    texts.autoUpdate = false;
    texts.LoadContent(game::ContentFile::TextData);

    game::PlayerData& record = runtime.CreateObject("PlayerData").AddComponent<game::PlayerData>();
    record.SetListLengths(game::ContentFile::kAreaCount, game::ContentFile::kSceneCount, kRosterSlots);
    // The function captures Refs, so the tables are looked up each time it is called.
    engine::Ref<game::CharacterData> h(heroes), m(members), b(monsters);
    record.TableSource = [h, m, b] {
        return game::ProgressTables::FromGameTables(h.get(), m.get(), b.get());
    };

    ProgressBoot& boot = root.AddComponent<ProgressBoot>();
    boot.record_ = &record;
}

void ProgressBoot::Update() {
    game::PlayerData* record = record_.get();
    // Nothing happens until this record is the one PlayerData::one refers to; after the load every
    // later frame ends here.
    if (loaded_ || record == nullptr || game::PlayerData::one.get() != record) return;
    if (!signInAsked_) {
        // Set whether or not the network is there, so the sign-in is asked for at most once.
        signInAsked_ = true;
        if (record->NetworkConnected) record->LoginDevice();
    }
    // Any one of the three ends the wait; with none set, the next frame looks again.
    const bool signInOver = record->UserDataLoaded || record->LoginProcessOK || record->LoginResult == -100;
    if (!signInOver) return;
    loaded_ = true;
    record->Initialize();
    engine::Log::Info("Progress loaded: gold " + std::to_string(record->Gold) + ", class " +
                      std::to_string(record->Class) + ", level " + std::to_string(record->Level));
}

}  // namespace app
