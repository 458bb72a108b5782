/*
 * Draws a random new hero class or guild member and records it in the player's data. Both paths
 * collect the rows that are not yet owned and meet the draw rules, pick one with equal chance,
 * then mark it owned and save. The GetGacha methods choose without changing the player's data;
 * NewCharacter and NewNPC do the writing. A choice of 0 also stands for nothing found, so the
 * callers check the result before they use it.
 */
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "flow/GameManager.h"
#include "guild/DrawRules.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

bool ClassAtLeast(const PlayerData& p, draw_rules::ClassAt t) {
    if (t.cls < 0 || static_cast<std::size_t>(t.cls) >= p.ClassLevel.size()) return false;
    return p.ClassLevel[static_cast<std::size_t>(t.cls)] >= t.level;
}

bool AnyOf(const PlayerData& p, const std::vector<draw_rules::ClassAt>& terms) {
    for (const draw_rules::ClassAt& t : terms)
        if (ClassAtLeast(p, t)) return true;
    return false;
}

// The level conditions are tried first, so a random number is drawn only when they fail and a roll
// is allowed. With class 5 at level 5 but neither 7 nor 8, class 13 rolls against 3000; with only
// class 7 at level 5 its gate stays shut and it is refused.
bool Qualifies(const PlayerData& p, int cls, int e) {
    const draw_rules::ClassRule* rule = draw_rules::RuleOf(cls);
    if (rule == nullptr) return true;
    bool all = true;
    for (const auto& group : rule->all)
        all = all && AnyOf(p, group);
    if (all) return true;
    if (rule->rollAgainst <= 0) return false;
    if (!rule->rollGate.empty() && !AnyOf(p, rule->rollGate)) return false;
    return draw_rules::RollPasses(e, rule->rollAgainst);
}

bool Open(const PlayerData& p, int cls) {
    return static_cast<std::size_t>(cls) < p.ClassOpen.size() && p.ClassOpen[static_cast<std::size_t>(cls)];
}

// A row outside the list counts as joined, so it is neither drawn nor used as an index by NewNPC.
int Joined(const PlayerData& p, int row) {
    return row >= 0 && static_cast<std::size_t>(row) < p.AllGuildJoin.size()
               ? p.AllGuildJoin[static_cast<std::size_t>(row)]
               : 1;
}

}  // namespace

int GameManager::GetGachaCharacter(int bonus) {
    const PlayerData* p = PlayerData::one.get();
    const CharacterData* heroes = HeroCharaData.get();
    if (p == nullptr || heroes == nullptr) return 0;
    const int e = draw_rules::LuckBonus(bonus, SpecialType, p->CharacterToken);
    std::vector<int> candidates;
    // Limited by both the hero table and the saved flags, so a drawn class can index ClassOpen.
    const int rows = std::min<int>(heroes->CharacterDataTotal(), static_cast<int>(p->ClassOpen.size()));
    for (int c = 0; c < rows; ++c) {
        if (Open(*p, c)) continue;
        if (Qualifies(*p, c, e)) candidates.push_back(c);
    }
    if (candidates.empty()) return 0;
    return candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

bool GameManager::NewCharacter(int bonus) {
    engine::Log::Debug("New Character!!");
    const int c = GetGachaCharacter(bonus);
    engine::Log::Debug("Gotcha = " + std::to_string(c));
    PlayerData* p = PlayerData::one.get();
    // Below 5 covers both the empty result and the classes 0 to 4, which have no rule and so can
    // be drawn while closed.
    if (c < 5 || p == nullptr || static_cast<std::size_t>(c) >= p->ClassLevel.size()) {
        NewCharaNum = 0;
        return false;
    }
    p->ClassOpen[static_cast<std::size_t>(c)] = true;
    p->ClassLevel[static_cast<std::size_t>(c)] = 1;
    NewCharaNum = c;
    // The deferred save writes only the current class: the new one is stored now, so a restart
    // before its reveal keeps it.
    p->Save(true, false, false, false);
    return true;
}

bool GameManager::CheckNPCRelease(int num) {
    const PlayerData* p = PlayerData::one.get();
    return p != nullptr && draw_rules::Released(*p, num);
}

int GameManager::GetGachaNPC() {
    const PlayerData* p = PlayerData::one.get();
    const CharacterData* members = NPCCharaData.get();
    if (p == nullptr || members == nullptr) return 0;
    const int rows = std::min<int>(members->CharacterDataTotal(), static_cast<int>(p->AllGuildJoin.size()));
    int joined = 0;
    for (int r = 0; r < std::min(rows, 20); ++r)
        if (Joined(*p, r) == 1) ++joined;
    // Rows from 20 on take part once at least 16 of the first 20 have joined; with 15 the draw
    // stays within the first 20.
    const int last = joined > 15 ? rows : std::min(rows, 20);
    std::vector<int> candidates;
    for (int r = 0; r < last; ++r)
        if (Joined(*p, r) == 0 && CheckNPCRelease(r)) candidates.push_back(r);
    if (candidates.empty()) return 0;
    return candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

bool GameManager::NewNPC() {
    return NewNPC(GetGachaNPC());
}

bool GameManager::NewNPC(int Gacha) {
    PlayerData* p = PlayerData::one.get();
    // Also catches the 0 of an empty draw when row 0 is already a member.
    if (p == nullptr || Joined(*p, Gacha) > 0) return false;
    p->AllGuildJoin[static_cast<std::size_t>(Gacha)] = 1;
    const CharacterSet* row = guild_ops::MemberRow(*this, Gacha);
    guild_ops::Notice(*this, Str(165), Str(166) + " : " + guild_ops::MemberName(*this, Gacha),
                      row ? row->Image + 100 : -1);
    if (GuildMenu* hall = myGuildMenu.get()) hall->AddNewNPC(Gacha);
    p->Save(false, true, false, false);
    MustSave = 1;
    guild_ops::SendEvent("GetNewNPC", {{"MaxLevel", p->MaxLevelOfAll},
                                       {"CharaSum", p->SumHero},
                                       {"LevelSum", p->SumLevel},
                                       {"GuildSum", p->SumGuild},
                                       {"Character", Gacha},
                                       {"Area", guild_ops::Area(*p)}});
    return true;
}

}  // namespace game
