#include <algorithm>
#include <vector>

#include "battle/BattleFixture.h"

namespace battle_test {
namespace {

// One frame of a fight: every fighter's position and HP.
struct Frame {
    std::vector<float> values;
    bool operator==(const Frame&) const = default;
};

struct Fight {
    std::vector<Frame> frames;
    bool ended = false;
    bool success = false;
};

// A whole fight in a runtime of its own: the guild master (a melee knight) and an archer against
// a stage row of a lancer and a shaman that casts lightning.
class FightRun : public BattleTest {
public:
    void TestBody() override {}

    Fight Play(std::uint32_t seed, float timeScale) {
        driver.Seed(seed);
        driver.SetTimeScale(timeScale);
        SetHeroes(
            {CharaRow("Knight", {{"BaseHP", "220"}, {"Attack", "18"}, {"Combo", "30"}, {"CritRate", "20"}})});
        SetMembers({CharaRow("Scout", {}),
                    CharaRow("Archer",
                             {{"Projectile", "1"}, {"Range", "4"}, {"Attack", "12"}, {"CritRate", "10"}})});
        SetMonsters({CharaRow("Lancer", {{"BaseHP", "120"}, {"Attack", "9"}, {"Speed", "1.5"}}),
                     CharaRow("Shaman", {{"BaseHP", "90"},
                                         {"AttType", "1"},
                                         {"Magic", "7"},
                                         {"Projectile", "-1"},
                                         {"Range", "5"},
                                         {"maxMP", "20"},
                                         {"Pdef", "10"}})});
        AddPlayer(0, 0);
        AddPlayer(1, 1);
        AddEnemies(Stage(2, {0, 1}, 3));
        Begin();
        Fight fight;
        for (int frame = 0; frame < 6000 && !gm->isBattleEnded; ++frame) {
            driver.Step();
            Frame f;
            for (game::Character* c :
                 {static_cast<game::Character*>(&P(0)), static_cast<game::Character*>(&P(1)),
                  static_cast<game::Character*>(&E(0)), static_cast<game::Character*>(&E(1))}) {
                const engine::Vec3 p = c->transform().localPosition();
                f.values.insert(f.values.end(), {p.x, p.y, c->nowHP});
            }
            fight.frames.push_back(std::move(f));
        }
        fight.ended = gm->isBattleEnded;
        fight.success = gm->GotSuccess;
        return fight;
    }
};

Fight PlayOnce(std::uint32_t seed, float timeScale = 1.0f) {
    FightRun run;
    return run.Play(seed, timeScale);
}

TEST(BattleReplayTest, TheSameSeedReplaysTheFightFrameByFrame) {
    const Fight first = PlayOnce(777);
    const Fight second = PlayOnce(777);
    ASSERT_TRUE(first.ended) << "the fight reached its last hit";
    EXPECT_GT(first.frames.size(), 100u);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (std::size_t i = 0; i < first.frames.size(); ++i)
        ASSERT_EQ(first.frames[i], second.frames[i]) << "frame " << i;
    EXPECT_EQ(first.success, second.success);
    // Some fighter lost HP along the way and some fighter walked.
    EXPECT_NE(first.frames.front(), first.frames.back());

    const Fight other = PlayOnce(778);
    ASSERT_TRUE(other.ended);
    EXPECT_FALSE(other.frames.size() == first.frames.size() &&
                 std::equal(other.frames.begin(), other.frames.end(), first.frames.begin()));
}

TEST(BattleReplayTest, TripleSpeedReplaysToo) {
    const Fight first = PlayOnce(31, 3.0f);
    const Fight second = PlayOnce(31, 3.0f);
    ASSERT_TRUE(first.ended);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    EXPECT_TRUE(std::equal(first.frames.begin(), first.frames.end(), second.frames.begin()));
    // Game time runs three times as fast: the fight takes far fewer frames than at normal speed.
    EXPECT_LT(first.frames.size() * 2, PlayOnce(31).frames.size());
}

}  // namespace
}  // namespace battle_test
