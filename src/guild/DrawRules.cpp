/*
 * Holds the conditions that decide which hero classes and guild members a recruitment draw may
 * offer. The class rules are built once into a table that callers look up and evaluate themselves,
 * rolling with LuckBonus and RollPasses where the levels fall short. The member rules are a
 * constant table that Released checks directly against the player's progress. A member row without
 * an entry is released.
 */
#include "guild/DrawRules.h"

#include <algorithm>
#include <array>

#include "engine/Random.h"
#include "progress/PlayerData.h"

namespace game::draw_rules {
namespace {

using G = std::vector<ClassAt>;

// Pairs of classes of one branch, as "either of the two at level 5".
G Pair(int a, int b) {
    return {{a, 5}, {b, 5}};
}

std::vector<ClassRule> BuildClassRules() {
    std::vector<ClassRule> r;
    for (int c = 5; c <= 12; ++c) {
        // Integer division gives each base class two followers: 5 and 6 need class 1, 7 and 8 need
        // class 2, up to 11 and 12 needing class 4.
        const int base = 1 + (c - 5) / 2;
        r.push_back({c, {{{base, 5}}}, {}, 1000});
    }
    // The mixed classes 13 to 18: two branches at 5, the first of them opening a roll.
    const std::array<std::array<int, 4>, 6> mixed = {
        {{5, 6, 7, 8}, {5, 6, 11, 12}, {5, 6, 9, 10}, {7, 8, 9, 10}, {7, 8, 11, 12}, {9, 10, 11, 12}}};
    for (int k = 0; k < 6; ++k) {
        const auto& m = mixed[static_cast<std::size_t>(k)];
        // Class 13 wants 5 or 6 and also 7 or 8, yet 5 or 6 alone is enough to try the roll.
        r.push_back({13 + k, {Pair(m[0], m[1]), Pair(m[2], m[3])}, Pair(m[0], m[1]), 3000});
    }
    const std::array<std::array<int, 3>, 4> triple = {
        {{13, 14, 15}, {13, 16, 17}, {15, 16, 18}, {14, 17, 18}}};
    for (int k = 0; k < 4; ++k) {
        const auto& t = triple[static_cast<std::size_t>(k)];
        const int c = 19 + 2 * k;
        r.push_back({c, {{{t[0], 5}}, {{t[1], 5}}, {{t[2], 5}}}, {}, 5000});
        r.push_back({c + 1, {{{c, 20}}}, {}, 20000});
    }
    const std::array<std::array<int, 4>, 4> last = {
        {{1, 4, 20, 27}, {2, 3, 22, 29}, {3, 1, 24, 31}, {4, 2, 26, 33}}};
    for (const auto& l : last) {
        // With {1, 4, 20, 27}, class 27 needs class 1 at 40 and class 4 at 20; class 28 then needs
        // 27 at 40 and 20 at 20, with no roll to fall back on.
        r.push_back({l[3], {{{l[0], 40}}, {{l[1], 20}}}, {}, 50000});
        r.push_back({l[3] + 1, {{{l[3], 40}}, {{l[2], 20}}}, {}, 0});
    }
    r.push_back({35, {{{0, 99}}}, {}, 0});
    std::sort(r.begin(), r.end(), [](const ClassRule& a, const ClassRule& b) { return a.cls < b.cls; });
    return r;
}

const std::vector<ClassRule>& Rules() {
    static const std::vector<ClassRule> rules = BuildClassRules();
    return rules;
}

constexpr std::array<MemberRule, 15> kMemberRules = {{
    {20, Need::Never, 0},
    {21, Need::Never, 0},
    {22, Need::StageLimit0, 40},
    {23, Need::Never, 0},
    {24, Need::Never, 0},
    {25, Need::StageLimit1, 10},
    {26, Need::StageLimit0, 60},
    {27, Need::StageLimit0, 30},
    {28, Need::StageLimit2, 60},
    {29, Need::StageLimit2, 70},
    {30, Need::Purchase1, 500},
    {31, Need::Purchase0, 500},
    {32, Need::Purchase2, 500},
    {33, Need::SumGuild, 25},
    {34, Need::SumGuild, 25},
}};

// A counter missing from a short list reads as 0, which keeps its gate closed because the
// thresholds are positive.
int At(const std::vector<int>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : 0;
}

}  // namespace

std::span<const ClassRule> ClassRules() {
    return Rules();
}

const ClassRule* RuleOf(int cls) {
    for (const ClassRule& r : Rules())
        if (r.cls == cls) return &r;
    return nullptr;
}

int LuckBonus(int bonus, int specialType, int characterToken) {
    // Tokens add a quarter of their count up to 10: 43 gives 10, and 44 would give 11 without the
    // cap. Special type 2 replaces that share with 500.
    const int extra = specialType == 2 ? 500 : (characterToken >= 44 ? 10 : characterToken / 4);
    return bonus + extra;
}

bool RollPasses(int e, int N) {
    // Of the e + N possible results, e + 1 pass: against N = 1000 that is 1 in 1000 at e = 0 and
    // 501 in 1500 at e = 500.
    return engine::Random::Range(0, e + N) > N - 2;
}

std::span<const MemberRule> MemberRules() {
    return kMemberRules;
}

bool Released(const PlayerData& p, int num) {
    for (const MemberRule& r : MemberRules()) {
        if (r.row != num) continue;
        switch (r.need) {
            case Need::Never:
                return false;
            case Need::StageLimit0:
                return At(p.StageLimit, 0) >= r.atLeast;
            case Need::StageLimit1:
                return At(p.StageLimit, 1) >= r.atLeast;
            case Need::StageLimit2:
                return At(p.StageLimit, 2) >= r.atLeast;
            case Need::Purchase0:
                return At(p.ShopPurchase, 0) >= r.atLeast;
            case Need::Purchase1:
                return At(p.ShopPurchase, 1) >= r.atLeast;
            case Need::Purchase2:
                return At(p.ShopPurchase, 2) >= r.atLeast;
            case Need::SumGuild:
                return p.SumGuild >= r.atLeast;
        }
    }
    return true;
}

}  // namespace game::draw_rules
