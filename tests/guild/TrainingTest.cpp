/*
 * Checks guild training at two levels: the plain arithmetic of training_roll and BoutBound, and
 * whole sessions played on a guild scene. The fixture starts the guild, focuses a partner and puts
 * both sides at level 10. A session test then opens the offer with Training, answers it and steps
 * frames until the game state is Guild again. Gains, costs and refusals are read back from the
 * player's fields, the hall's stamina, the message box and the stored values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Random.h"
#include "guild/GuildOps.h"
#include "guild/GuildOpsTestScene.h"
#include "guild/TrainingDemo.h"
#include "guild/TrainingRoll.h"

namespace {

using guild_test::GuildOpsScene;
namespace roll = game::training_roll;

// The cases sit on the band edges. 121 of 240 is 50.4 percent and gives text 98, while 120 is
// exactly 50 and falls to 99. Experience is 2.2 times the result from 100 percent up (240 gives
// 528) and twice the result below it (121 gives 242).
TEST(TrainingRoll, BandsExperienceAndBound) {
    struct Case {
        float expResult, maxResult;
        int text;
        bool needsRoll;
        int exp;
    };
    for (const Case c :
         {Case{240, 240, 97, false, 528}, Case{300, 240, 97, false, 660}, Case{121, 240, 98, true, 242},
          Case{120, 240, 99, true, 240}, Case{0, 240, 99, true, 0}}) {
        const float pct = c.expResult * 100.0f / c.maxResult;
        EXPECT_EQ(roll::BandOf(pct).text, c.text) << c.expResult;
        EXPECT_EQ(roll::BandOf(pct).needsRoll, c.needsRoll) << c.expResult;
        EXPECT_EQ(roll::Experience(c.expResult, pct), c.exp) << c.expResult;
    }
    // The bound is not held at zero: these arguments take it to -440.
    EXPECT_EQ(roll::RollBound(10.0f, 10, 10), -440);
    EXPECT_EQ(roll::RollBound(0.0f, 7, 10), 54);
}

TEST(TrainingRoll, LevelGainsByTheGapBelowTheGuildMaster) {
    // A fixed seed makes the 400 draws below repeatable.
    engine::Random::Seed(3);
    EXPECT_EQ(roll::LevelGain(false, 10, 10), 1);
    EXPECT_EQ(roll::LevelGain(true, 12, 10), 2);
    EXPECT_EQ(roll::LevelGain(false, 5, 10), 1);  // (10 - 5) / 8 is 0
    std::set<int> single, twice;
    for (int i = 0; i < 400; ++i) {
        // The gap is (30 - 10) / 8 = 2 here, so the gain varies. Comparing whole sets fails on a
        // missing value as well as on a stray one.
        single.insert(roll::LevelGain(false, 10, 30));
        twice.insert(roll::LevelGain(true, 10, 30));
    }
    EXPECT_EQ(single, (std::set<int>{1, 2}));
    EXPECT_EQ(twice, (std::set<int>{2, 3, 4, 5, 6}));
}

TEST(TrainingRoll, BoutBounds) {
    // These values fit 10 plus one for each full 50: 499 gives 10 + 9 = 19 and 1000 gives 10 + 20
    // = 30. Below zero the bound stays at 10, and above 1000 it stays at 30.
    EXPECT_EQ(game::TrainingDemo::BoutBound(0), 10);
    EXPECT_EQ(game::TrainingDemo::BoutBound(-400), 10);
    EXPECT_EQ(game::TrainingDemo::BoutBound(499), 19);
    EXPECT_EQ(game::TrainingDemo::BoutBound(1000), 30);
    EXPECT_EQ(game::TrainingDemo::BoutBound(5000), 30);
}

class Training : public GuildOpsScene {
protected:
    void SetUp() override {
        StartOps();
        // The returned number indexes the player's guild arrays; it is not the hall position 2
        // that StaminaOf takes.
        partner = FocusMember(2);
        player().AllGuildLevel[static_cast<std::size_t>(partner)] = 10;
        player().Level = 10;
    }
    // Steps until the guild is back, at most `seconds`.
    bool RunUntilGuild(double seconds) {
        // The state is tested after each step, so the loop stops on the first guild frame, with
        // the result box still open for the caller to read.
        for (int i = 0; i < Frames(seconds); ++i) {
            driver.Step();
            if (gm->GameState == game::GS::Guild) return true;
        }
        return false;
    }
    int partner = 0;
};

TEST_F(Training, AFullTrainingPlaysToItsEndAndStoresItsGains) {
    player().EngagedNPC = FocusMember(3);
    player().AllGuildFaction[static_cast<std::size_t>(player().EngagedNPC)] = 600;
    // Focusing member 3 to get its number moved the hall's focus, so it goes back to the partner
    // before the offer is opened.
    FocusMember(2);
    const int spouseBefore = player().AllGuildFaction[static_cast<std::size_t>(player().EngagedNPC)];
    const int affectionBefore = player().AllGuildFaction[static_cast<std::size_t>(partner)];
    const int gold = player().Gold;
    gm->Training();
    EXPECT_EQ(BoxTitle(), Text(91));
    Answer(true);
    EXPECT_EQ(gm->GameState, game::GS::Training);
    EXPECT_EQ(player().Gold, gold - 100);  // 20 + 0 raised to 100
    EXPECT_EQ(hall().StaminaOf(2), 90);
    // A second confirmation during the scene does nothing.
    gm->TrainingOK();
    EXPECT_EQ(player().Gold, gold - 100);
    EXPECT_EQ(hall().StaminaOf(2), 90);
    const game::TrainingDemo& demo = *gm->myTrainingdemo;
    EXPECT_FLOAT_EQ(demo.MaxResult, 240.0f);
    ASSERT_TRUE(RunUntilGuild(200.0));
    EXPECT_GT(demo.ExpResult, 0.0f);
    EXPECT_EQ(BoxTitle(), Text(96));
    const int added = demo.AddedFaction;
    EXPECT_EQ(player().AllGuildFaction[static_cast<std::size_t>(partner)], affectionBefore + added);
    // The engaged member loses half of the partner's gain in integer division: a gain of 7 would
    // cost 3.
    EXPECT_EQ(player().AllGuildFaction[static_cast<std::size_t>(player().EngagedNPC)],
              spouseBefore - added / 2);
    ExpectAffectionStored();
    EXPECT_EQ(services.analytics().Count("Training"), 1u);
    EXPECT_EQ(services.analytics().Last("Training")->Value("Partner"), 2);
}

TEST_F(Training, TheBackKeyEndsItOnceWithTheResultSoFarAndSavesThePartnerRow) {
    gm->Training();
    Answer(true);
    driver.Step(3);
    // Three frames are too few to earn experience, so this number must still hold after the back
    // key and after the extra TrainingResult.
    const int exp = player().nowExp;
    driver.Back();
    EXPECT_EQ(gm->GameState, game::GS::Guild);
    EXPECT_EQ(BoxTitle(), Text(96));
    // GetExp refocused the hall on the guild master; the partner's row was taken before that.
    EXPECT_EQ(hall().FocusIndex, 0);
    EXPECT_EQ(StoredAffection(partner), player().AllGuildFaction[static_cast<std::size_t>(partner)]);
    gm->TrainingResult();  // outside the state: nothing
    EXPECT_EQ(player().nowExp, exp);
    CloseAll();
}

TEST_F(Training, AnExhaustedPartnerIsRefusedAtTheOfferAndAtTheAccept) {
    hall().GuildCharacters[2].Stamina = 0;
    const int gold = player().Gold;
    gm->Training();
    EXPECT_EQ(BoxTitle(), Text(91));
    EXPECT_EQ(BoxBody(), gm->Str(279, game::guild_ops::MemberName(*gm, hall().FocusSet)));
    CloseAll();
    // Calling the accept directly skips the offer's refusal, which shows that the accept tests
    // stamina for itself before taking gold.
    gm->TrainingOK();
    EXPECT_EQ(gm->GameState, game::GS::Guild);
    EXPECT_EQ(player().Gold, gold);
}

TEST_F(Training, ThePartnerWithFiveStaminaTrainsAndIsLeftWithNone) {
    // Only a partner at zero is turned away. With 5 left the training starts, and stamina stops at
    // 0 instead of going negative.
    hall().GuildCharacters[2].Stamina = 5;
    gm->Training();
    Answer(true);
    EXPECT_EQ(hall().StaminaOf(2), 0);
    EXPECT_EQ(gm->GameState, game::GS::Training);
}

TEST_F(Training, TheApproachEndsWhenTheFiguresStartTheWrongWayRound) {
    game::TrainingDemo& demo = *gm->myTrainingdemo;
    gm->Training();
    Answer(true);
    // Swap the figures: they would walk apart for ever without the bound.
    demo.Hero->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    demo.Partner->transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
    // The limit is twice that of the normal session, because the approach has to run until its own
    // bound ends it.
    ASSERT_TRUE(RunUntilGuild(400.0));
    EXPECT_GT(demo.ExpResult, 0.0f);
}

TEST_F(Training, TheLevelOfferRaisesThePartnerWithinTheCap) {
    // No session has run, so the partner is set by hand. Level 10 under a cap of 11 leaves room
    // for exactly one level.
    gm->TrainPartner = partner;
    player().MaxLevel = 11;
    gm->TrainLevel2Up();
    EXPECT_EQ(player().AllGuildLevel[static_cast<std::size_t>(partner)], 11);
    EXPECT_EQ(BoxTitle(), Text(66));
    EXPECT_EQ(game::RecordCodes::ReadNpcRecord(*StoredInt("nNPC_" + std::to_string(partner)))->level, 11);
}

}  // namespace
