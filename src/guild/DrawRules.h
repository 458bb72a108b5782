#pragma once

#include <span>
#include <vector>

namespace game {

class PlayerData;

// The release rules of the recruitment draws, kept as data.
namespace draw_rules {

// "class k at level L or more"; k below 0 is an empty term.
struct ClassAt {
    int cls = -1;
    int level = 0;
};

// One hero class's draw rule. It qualifies without a roll when every group holds (a group holds
// when any of its terms holds); otherwise it may roll against rollAgainst (0: never) when the
// roll gate holds (an empty gate always holds).
struct ClassRule {
    int cls = 0;
    std::vector<std::vector<ClassAt>> all;  // groups joined by "and"
    std::vector<ClassAt> rollGate;          // any of these
    int rollAgainst = 0;
};

// The rule of hero class row cls; rows beyond the listed ones qualify always.
const ClassRule* RuleOf(int cls);
// The whole table, in class order (classes 5 to 35; 0 to 4 and 36 on are always candidates).
std::span<const ClassRule> ClassRules();

// The luck bonus e of a class draw.
int LuckBonus(int bonus, int specialType, int characterToken);
// A roll against N passes when a random integer from 0 to e + N - 1 is above N - 2.
bool RollPasses(int e, int N);

// One member release rule.
enum class Need { Never, StageLimit0, StageLimit1, StageLimit2, Purchase0, Purchase1, Purchase2, SumGuild };
struct MemberRule {
    int row = 0;
    Need need = Need::Never;
    int atLeast = 0;
};
std::span<const MemberRule> MemberRules();
// Whether member row num is released for the draw.
bool Released(const PlayerData& player, int num);

}  // namespace draw_rules
}  // namespace game
