/*
 * Decides which story event follows a won battle and opens areas on the way. The tests and effects
 * sit in kRules as captureless lambdas, and Choose walks them in order against the current stage,
 * the player's record and the guild hall. The first free rule that holds gives the event, so the
 * order of the rows is their priority. The walk goes on after that, because later rows may still
 * have an area to open.
 */
#include "battle/StoryUnlockRules.h"

#include <array>

#include "data/AchieveName.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

using Hall = const GuildMenu*;

// A missing entry reads as 0, so a list that is too short fails the "greater than" tests below.
int At(const std::vector<int>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : 0;
}

// Without a table the count is 0, which no stage from 0 up can match as the last one.
int StageCount(const GameManager& gm, int area) {
    const StageData* table = gm.Stages ? gm.Stages->AreaTable(area) : nullptr;
    return table == nullptr ? 0 : table->StageDataTotal();
}

// Sets the count rather than adding to it; the calling rows test AreaOpen first, so it is never
// lowered.
void OpenArea(PlayerData& player, int count) {
    player.AreaOpen = count;
    player.SaveAreaOpen();
}

// Indexed by area number: area 0 gives the first campaign's achievement.
constexpr std::array<AchieveName, 4> kAreaCleared{
    AchieveName::achievementCampaign1Cleared, AchieveName::achievementCampaign2Cleared,
    AchieveName::achievementCampaign3Cleared, AchieveName::achievementCampaign4Cleared};

const std::array<StoryUnlockRule, 18> kRules{{
    {-1, true,
     [](const GameManager& gm, const PlayerData&, Hall) {
         // Stages count from 0: in an area of 40 stages the last is 39, and 39 + 1 matches.
         return gm.nowArea >= 0 && gm.nowStage + 1 == StageCount(gm, gm.nowArea);
     },
     [](const GameManager& gm, PlayerData& player) {
         // Areas beyond the fourth have no achievement here, and the event is offered all the
         // same.
         if (gm.nowArea >= 0 && static_cast<std::size_t>(gm.nowArea) < kAreaCleared.size())
             player.SetAchieveMent(kAreaCleared[static_cast<std::size_t>(gm.nowArea)]);
     }},
    {16, false,
     [](const GameManager& gm, const PlayerData& player, Hall) {
         // Holds from stage 31 of area 0 on. Once AreaOpen is 2 the test fails, so the area is
         // opened a single time.
         return player.AreaOpen <= 1 && gm.nowArea == 0 && gm.nowStage > 30;
     },
     [](const GameManager&, PlayerData& player) { OpenArea(player, 2); }},
    {17, false,
     [](const GameManager& gm, const PlayerData&, Hall) { return gm.nowArea == 1 && gm.nowStage > 20; },
     nullptr},
    {19, false,
     [](const GameManager& gm, const PlayerData& player, Hall) {
         return player.AreaOpen <= 2 && gm.nowArea == 1 && gm.nowStage > 40;
     },
     [](const GameManager&, PlayerData& player) { OpenArea(player, 3); }},
    {20, false,
     [](const GameManager& gm, const PlayerData& player, Hall) {
         return player.AreaOpen <= 3 && gm.nowArea == 2 && gm.nowStage > 51;
     },
     [](const GameManager&, PlayerData& player) { OpenArea(player, 4); }},
    {21, false,
     [](const GameManager& gm, const PlayerData&, Hall) {
         // The draw comes last, so it is made only when area and stage fit; results up to 19 pass.
         return gm.nowArea == 3 && gm.nowStage > 20 && engine::Random::Range(0, 100) <= 19;
     },
     nullptr},
    {11, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildLevel, 0) > 20; },
     nullptr},
    {12, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildFaction, 1) > 500; },
     nullptr},
    {13, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildLevel, 17) > 30; },
     nullptr},
    {14, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildFaction, 11) > 700; },
     nullptr},
    {15, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildLevel, 9) > 30; },
     nullptr},
    {18, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.AllGuildLevel, 26) > 20; },
     nullptr},
    {3, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.StageLimit, 0) > 13; },
     nullptr},
    {2, false, [](const GameManager&, const PlayerData& p, Hall) { return p.nowSmite <= 1; }, nullptr},
    {1, false, [](const GameManager&, const PlayerData& p, Hall) { return p.SumLevel > 9; }, nullptr},
    {4, false,
     [](const GameManager&, const PlayerData& p, Hall hall) {
         // Waits until event 1 has been seen, and needs the hall, which may be null.
         if (hall == nullptr || p.EventOpen.size() < 2 || !p.EventOpen[1]) return false;
         // Starts at slot 1, so the character in slot 0 is not looked at; one other without
         // stamina is enough.
         for (std::size_t slot = 1; slot < hall->GuildCharacters.size(); ++slot) {
             if (hall->GuildCharacters[slot].Stamina < 1) return true;
         }
         return false;
     },
     nullptr},
    {5, false, [](const GameManager&, const PlayerData& p, Hall) { return p.MaxLevelOfAll > 9; }, nullptr},
    {6, false, [](const GameManager&, const PlayerData& p, Hall) { return At(p.StageLimit, 1) > 0; },
     nullptr},
}};

}  // namespace

std::span<const StoryUnlockRule> StoryUnlockRules::Rules() {
    // The span views the static table, so callers may keep it.
    return kRules;
}

int StoryUnlockRules::Choose(const GameManager& gm, PlayerData& player, const GuildMenu* hall) {
    int chosen = -1;
    for (const StoryUnlockRule& rule : kRules) {
        // The closing event depends on the area: area 2 gives event 9.
        const int e = rule.event < 0 ? gm.nowArea + 7 : rule.event;
        // A rule that opens an area does so once its test holds, free event or not; the others
        // are not even tested once an event is chosen or while theirs was seen.
        const bool seen = e >= 0 && static_cast<std::size_t>(e) < player.EventOpen.size()
                              ? static_cast<bool>(player.EventOpen[static_cast<std::size_t>(e)])
                              : true;
        // A number outside EventOpen counts as seen, so only an evenWhenSeen rule could still
        // offer it.
        const bool free = chosen < 0 && (rule.evenWhenSeen || !seen);
        if (rule.opens == nullptr && !free) continue;
        if (!rule.holds(gm, player, hall)) continue;
        // Runs before the free test, so an area opens even when an earlier row gave the event;
        // chosen then stays as it was.
        if (rule.opens != nullptr) rule.opens(gm, player);
        if (!free) continue;
        chosen = e;
        player.SaveEventOpen(e);
    }
    return chosen;
}

}  // namespace game
