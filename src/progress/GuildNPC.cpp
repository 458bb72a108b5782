/*
 * Keeps one guild member's nickname and eight numbers in the save store, each under its own key.
 * Start launches Initialize, which waits for a slot or row and fills in missing keys; it changes
 * the store, not the fields. Load brings stored values into the fields and Save writes all of them
 * back, so saving before loading replaces a stored record with the fields' starting values. The
 * three methods are tied together by the key suffixes, which must stay the same in each list.
 */
#include "progress/GuildNPC.h"

#include <initializer_list>
#include <optional>
#include <utility>

#include "data/CharacterData.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "progress/MainSceneLinks.h"
#include "progress/SaveBatch.h"
#include "services/Services.h"

namespace game {

namespace {

constexpr const char* kNickname = "/Nickname";

}  // namespace

std::string GuildNPC::Key(int slot, const char* suffix) {
    return "NPC" + std::to_string(slot) + suffix;
}

void GuildNPC::Start() {
    StartRoutine(Initialize());
}

engine::Routine GuildNPC::Initialize() {
    // The slot or row may be set after Start, so this checks once a frame until one of them is
    // there.
    while (guildIndex < 0 && mySetIndex <= 0) {
        co_await engine::NextFrame();
    }
    const int slot = guildIndex;
    services::SaveStore& store = services::Services::saves();
    SaveBatch batch(store);
    if (!store.Exists(Key(slot, kNickname))) store.SaveText(Key(slot, kNickname), "");
    const std::pair<const char*, int> defaults[] = {
        {"/Level", engine::Random::Range(1, 10)},
        {"/Exp", 0},
        {"/Stamina", 10},
        {"/Faction", 0},
        {"/Item1", 0},
        {"/Item2", 0},
        {"/Item3", 0},
        {"/flag", 0},
    };
    for (const auto& [suffix, value] : defaults) {
        // Each key is tested by itself: a record that lacks only "/Item3" gains that one and keeps
        // the rest.
        if (!store.Exists(Key(slot, suffix))) store.SaveInt(Key(slot, suffix), value);
    }
}

std::shared_ptr<const CharacterSet> GuildNPC::GetMyData() const {
    const CharacterData* members = main_scene::MemberTable();
    if (members == nullptr) {
        engine::Log::Warning("GuildNPC: no guild-member table");
        return nullptr;
    }
    return members->Row(mySetIndex);
}

void GuildNPC::Save() {
    if (guildIndex < 0) return;
    services::SaveStore& store = services::Services::saves();
    // A named local, so that it lives until the function returns and spans all nine writes.
    SaveBatch batch(store);
    store.SaveText(Key(guildIndex, kNickname), Nickname);
    // The first entry spells out the pair type because the compiler takes the list's type from it;
    // the bare braces after it could not supply one.
    for (const auto& [suffix, value] : {std::pair<const char*, int>{"/Level", Level},
                                        {"/Exp", Exp},
                                        {"/Stamina", Stamina},
                                        {"/Faction", Faction},
                                        {"/Item1", Item1},
                                        {"/Item2", Item2},
                                        {"/Item3", Item3},
                                        {"/flag", flag}})
        store.SaveInt(Key(guildIndex, suffix), value);
}

void GuildNPC::Load() {
    if (guildIndex < 0) return;
    services::SaveStore& store = services::Services::saves();
    // A missing value keeps the field as it is.
    if (std::optional<std::string> text = store.LoadText(Key(guildIndex, kNickname)))
        Nickname = std::move(*text);
    // The list holds the addresses of the fields, so the loop writes straight into them. A new
    // field needs an entry here, in Save and in the defaults of Initialize.
    for (const auto& [suffix, field] : {std::pair<const char*, int*>{"/Level", &Level},
                                        {"/Exp", &Exp},
                                        {"/Stamina", &Stamina},
                                        {"/Faction", &Faction},
                                        {"/Item1", &Item1},
                                        {"/Item2", &Item2},
                                        {"/Item3", &Item3},
                                        {"/flag", &flag}}) {
        if (std::optional<int> value = store.LoadInt(Key(guildIndex, suffix))) *field = *value;
    }
}

}  // namespace game
