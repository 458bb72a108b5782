/*
 * Small helpers around the game manager and the player record: message boxes, lookups in the
 * member table, usage events, affection values and effects. The manager's boxes, tables and lists
 * are fetched through its references at the moment of the call, so one that is not linked turns
 * the call into nothing, a null or an empty name. Affection hands out a pointer into the record,
 * which lets callers such as the training scene change it in place.
 */
#include "guild/GuildOps.h"

#include "battle/EffectManager.h"
#include "data/CharacterSet.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game::guild_ops {

void Notice(GameManager& gm, const std::string& title, const std::string& body, int icon) {
    if (MessageManager* box = gm.myMessage.get()) box->SetMessage(title, body, icon, 0, nullptr);
}

void Ask(GameManager& gm, const std::string& title, const std::string& body, void (GameManager::*accept)()) {
    MessageManager* box = gm.myMessage.get();
    if (box == nullptr) return;
    // The box keeps the callback after this function has returned, so it holds a Ref and asks it
    // again at answer time instead of capturing gm.
    engine::Ref<GameManager> self = &gm;
    box->SetMessage(title, body, -1, 1, [self, accept] {
        if (GameManager* m = self.get()) (m->*accept)();
    });
}

const CharacterSet* MemberRow(const GameManager& gm, int row) {
    const CharacterData* table = gm.NPCCharaData.get();
    if (table == nullptr || row < 0 || row >= table->CharacterDataTotal()) return nullptr;
    // The raw pointer does not own the row; use it only while the table still holds that row.
    return table->Row(row).get();
}

std::string MemberName(const GameManager& gm, int row) {
    const CharacterSet* set = MemberRow(gm, row);
    return set ? set->Name() : std::string();
}

long long Area(const PlayerData& player) {
    const int area = player.RecentArea;
    // Area 3 with stage 7 gives 307. An area outside the stage list counts as stage 0, so area 9
    // in a list of five gives 900.
    const long long stage = area >= 0 && static_cast<std::size_t>(area) < player.RecentStage.size()
                                ? player.RecentStage[static_cast<std::size_t>(area)]
                                : 0;
    return static_cast<long long>(area) * 100 + stage;
}

void SendEvent(std::string_view name, const services::AnalyticsValues& values) {
    if (services::Services::Installed()) services::Services::analytics().SendEvent(name, values);
}

services::AnalyticsValues PartnerValues(const PlayerData& player, int partner) {
    return {{"MaxLevel", player.MaxLevelOfAll},
            {"CharaSum", player.SumHero},
            {"LevelSum", player.SumLevel},
            {"GuildSum", player.SumGuild},
            {"myLevel", player.Level},
            {"Partner", partner},
            {"Area", Area(player)}};
}

int* Affection(PlayerData& player, int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= player.AllGuildFaction.size()) return nullptr;
    return &player.AllGuildFaction[static_cast<std::size_t>(row)];
}

void FloorAffection(PlayerData& player) {
    for (int& a : player.AllGuildFaction)
        if (a < -500) a = -500;
}

void SpawnEffect(GameManager& gm, int num, engine::Vec3 worldPosition) {
    if (EffectManager* list = gm.myEffect.get()) list->Spawn(num, worldPosition, false);
}

void RefreshPriceLists(GameManager& gm) {
    if (SmiteMenu* smite = gm.SmiteUpgradeMenu.get()) smite->SetPriceList();
}

}  // namespace game::guild_ops
