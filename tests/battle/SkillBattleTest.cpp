#include <set>
#include <string>
#include <tuple>

#include "battle/BattleFixture.h"
#include "battle/WordBaloon.h"

namespace battle_test {
namespace {

// A skill of a row of a real table: table code, row, skill index.
using SkillOfRow = std::tuple<int, int, int>;

// One battle between full rows of the delivered tables, with the guild master's skills fired as
// the buttons would fire them. HP is raised so that every cooldown runs out several times.
class RealTableBattle : public BattleTest {
public:
    void TestBody() override {}

    std::set<SkillOfRow> expected;

    std::set<SkillOfRow> Play(int hero, std::array<int, 3> party, std::array<int, 3> mobs) {
        driver.Seed(static_cast<std::uint32_t>(1000 + hero));
        EXPECT_TRUE(heroes->LoadContent(game::ContentFile::HeroCharacters));
        EXPECT_TRUE(members->LoadContent(game::ContentFile::GuildMembers));
        EXPECT_TRUE(monsters->LoadContent(game::ContentFile::Monsters));
        AddPlayer(0, hero);
        for (int slot = 1; slot < 4; ++slot)
            AddPlayer(slot, party[static_cast<std::size_t>(slot - 1)]);
        AddEnemies(Stage(3, {mobs[0], mobs[1], mobs[2]}, 2));
        // Every skill of every row in this battle, kind 0 excepted.
        const auto want = [this](game::CharacterData& table, int type, int row) {
            const std::shared_ptr<const game::CharacterSet> r = table.Row(row);
            ASSERT_NE(r, nullptr);
            // A party fighter cannot pay a skill dearer than its whole mana.
            const bool party = type != game::Character::kEnemyTable;
            if (r->Skill1 != 0 && (!party || r->Skill1Mana <= r->maxMP)) expected.insert({type, row, 0});
            if (r->Skill2 != 0 && (!party || r->Skill2Mana <= r->maxMP)) expected.insert({type, row, 1});
        };
        want(*heroes, game::Character::kHeroTable, hero);
        for (int row : party)
            want(*members, game::Character::kMemberTable, row);
        for (int row : mobs)
            want(*monsters, game::Character::kEnemyTable, row);
        Begin();
        std::vector<game::Character*> all;
        for (const auto& side : {gm->Party, gm->BossMob})
            for (const engine::Ref<game::Character>& c : side)
                if (c && c->initialized) all.push_back(c.get());
        for (game::Character* c : all) {
            // Long-lived, and wounded enough that every healer finds work.
            c->maxHP *= 200.0f;
            c->nowHP = 0.5f * c->maxHP;
        }
        std::set<SkillOfRow> cast;
        std::array<int, 2> fired{};
        for (int frame = 0; frame < 4000 && !gm->isBattleEnded; ++frame) {
            // Mana comes back slowly; topping it up lets every skill's mana condition arise.
            if (frame % 500 == 0)
                for (int slot = 0; slot < 4; ++slot)
                    P(slot).nowMP = P(slot).maxMP;
            // A fallen fighter on each side lets Revival and RaiseZombie arise.
            if (frame == 2500) {
                for (game::Character* c :
                     {static_cast<game::Character*>(&P(2)), static_cast<game::Character*>(&E(1))}) {
                    c->nowHP = 1.0f;
                    c->Hit(0, 100000.0f, 2, false, false, false);
                }
            }
            // The buttons: the skill fired less often so far, so that a cheap skill does not spend
            // all the mana of a dear one.
            game::Player& master = P(0);
            const int k = fired[1] < fired[0] ? 1 : 0;
            if (master.SkillCount[static_cast<std::size_t>(k)] <= 0.0f && master.CastSkill(k))
                fired[static_cast<std::size_t>(k)] += 1;
            driver.Step();
            for (std::size_t i = 0; i < all.size(); ++i) {
                game::Character& c = *all[i];
                const bool started = c.myState == game::AIState::Skill || c.CorMoveSkill;
                if (!started || !c.myWordBalloon) continue;
                const int type = c.isFriendly ? c.myType : game::Character::kEnemyTable;
                for (int k = 0; k < 2; ++k)
                    if (c.myWordBalloon->Text == c.SkillName[static_cast<std::size_t>(k)])
                        cast.insert({type, c.setIndex, k});
            }
        }
        return cast;
    }
};

TEST(SkillBattleTest, RealRowsCastEverySkillTheyHave) {
    struct Battle {
        int hero;
        std::array<int, 3> party, mobs;
    };
    const Battle battles[] = {{0, {0, 1, 2}, {0, 1, 2}},
                              {1, {3, 0, 1}, {3, 4, 5}},
                              {2, {2, 3, 0}, {0, 1, 2}},
                              {3, {1, 2, 3}, {3, 4, 5}}};
    std::set<SkillOfRow> cast;
    std::set<SkillOfRow> expected;
    for (const Battle& b : battles) {
        RealTableBattle run;
        const std::set<SkillOfRow> got = run.Play(b.hero, b.party, b.mobs);
        cast.insert(got.begin(), got.end());
        expected.insert(run.expected.begin(), run.expected.end());
    }
    EXPECT_GE(expected.size(), 15u) << "the delivered rows carry skills";
    for (const SkillOfRow& s : expected)
        EXPECT_TRUE(cast.count(s) == 1) << "table " << std::get<0>(s) << " row " << std::get<1>(s)
                                        << " skill " << std::get<2>(s) << " was never cast";
}

}  // namespace
}  // namespace battle_test
