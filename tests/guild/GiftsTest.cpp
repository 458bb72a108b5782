/*
 * Plays gifts and marriage proposals from the offer box to the stored result, including when the
 * back key cuts the scene short. A test focuses a member, sets affection and gold, and calls
 * buyGift; Yes enters the Gift state, where stepping frames or the back key settles the outcome,
 * and closing the notices leads back to the hall. Since the outcome is random, tests check ranges,
 * force acceptance through Kicked or try several seeds.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Random.h"
#include "guild/Giftdemo.h"
#include "guild/GuildOpsTestScene.h"
#include "support/NamedCase.h"

namespace {

using game::GS;
using guild_test::GuildOpsScene;

constexpr double kOutcomeAt = 5.3;  // the scene's steps before its outcome

class Gifts : public GuildOpsScene {
protected:
    void SetUp() override {
        StartOps();
        partner = FocusMember(2);
    }
    int& affection(int row) { return player().AllGuildFaction[static_cast<std::size_t>(row)]; }
    // Stops at the first frame back in the guild. The check after the loop covers a return on the
    // very last step.
    bool RunUntilGuild(double seconds) {
        for (int i = 0; i < Frames(seconds); ++i) {
            if (gm->GameState == GS::Guild) return true;
            driver.Step();
        }
        return gm->GameState == GS::Guild;
    }
    void ExpectCoverClear() {
        driver.Step(Frames(1.0));
        EXPECT_LT(gm->myBlackScreen->color().a, 0.05f);
    }
    int partner = 0;
};

TEST_F(Gifts, AGiftPlaysItsSceneAndStoresTheGain) {
    affection(partner) = 100;
    const int gold = player().Gold;
    gm->buyGift();
    EXPECT_EQ(BoxTitle(), Text(33));
    Answer(true);
    EXPECT_EQ(gm->GameState, GS::Gift);
    EXPECT_EQ(player().Gold, gold - 100);  // 10 raised to 100
    gm->resultGiftOK();                    // a second confirmation: nothing
    EXPECT_EQ(player().Gold, gold - 100);
    driver.Step(Frames(kOutcomeAt + 0.2));
    const int gain = affection(partner) - 100;
    EXPECT_GE(gain, 5);
    EXPECT_LE(gain, 99);
    EXPECT_EQ(BoxTitle(), Text(79));
    CloseAll();
    ASSERT_TRUE(RunUntilGuild(3.0));
    EXPECT_EQ(hall().StaminaOf(2), 100);
    ExpectAffectionStored();
    ExpectCoverClear();
    EXPECT_EQ(services.analytics().Count("GivePresent"), 1u);
}

TEST_F(Gifts, AGiftToAnotherMemberCostsTheSpouseThreeTimesTheGain) {
    const int spouse = FocusMember(1);
    player().EngagedNPC = spouse;
    // High enough that the marriage survives: the largest gain of 99 costs 297 and leaves 103,
    // above the zero at which the hall ends it.
    affection(spouse) = 400;
    FocusMember(2);
    affection(partner) = 0;
    gm->buyGift();
    Answer(true);
    driver.Step(Frames(kOutcomeAt + 0.2));
    EXPECT_EQ(affection(spouse), 400 - 3 * affection(partner));
    CloseAll();
    ASSERT_TRUE(RunUntilGuild(3.0));
    ExpectAffectionStored();
}

TEST_F(Gifts, OffersByAffection) {
    struct Case {
        int affection;
        bool spouse;
        int gold;
        int title;
    };
    // At 999 the gift is offered and at 1000 the proposal, whose price is 5000. One coin short of
    // either price, 99 or 4999, gives title 72 instead.
    for (const Case c :
         {Case{999, false, 100000, 33}, Case{1000, false, 100000, 74}, Case{1000, true, 100000, 74},
          Case{500, false, 99, 72}, Case{1000, false, 4999, 72}}) {
        affection(partner) = c.affection;
        player().EngagedNPC = c.spouse ? partner : -1;
        player().Gold = c.gold;
        gm->buyGift();
        EXPECT_EQ(BoxTitle(), Text(c.title)) << c.affection;
        if (c.spouse) {
            EXPECT_EQ(BoxBody(), gm->Str(78, game::guild_ops::MemberName(*gm, partner)));
        }
        Answer(false);
        EXPECT_EQ(player().Gold, c.gold);
        EXPECT_EQ(gm->GameState, GS::Guild);
    }
}

TEST(GiftRules, TheProposalRollByRefusals) {
    // roll = R(0, 100) - 15 x refusals, accepted below 40.
    for (const auto& [refusals, accepted] :
         {std::pair{0, 40}, std::pair{1, 55}, std::pair{2, 70}, std::pair{3, 85}, std::pair{4, 100}}) {
        int n = 0;
        // r covers the 100 equally likely rolls. With 2 refusals r up to 69 passes, as 69 - 30 =
        // 39, giving 70; with 4 even 99 - 60 = 39 passes, so acceptance is certain.
        for (int r = 0; r < 100; ++r)
            n += game::Giftdemo::ProposalAccepted(r - 15 * refusals) ? 1 : 0;
        EXPECT_EQ(n, accepted) << refusals;
    }
}

// ---- The back key at every step of a proposal.

struct BackCase {
    const char* name;
    double at;        // game seconds after the scene starts
    bool closeFirst;  // the outcome's notice is closed before the key
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}
class ProposalBackKey : public GuildOpsScene, public ::testing::WithParamInterface<BackCase> {};

TEST_P(ProposalBackKey, TheBackKeySettlesOnceAndLeavesNoCover) {
    const BackCase& c = GetParam();
    StartOps();
    const int partner = FocusMember(2);
    const int old = FocusMember(1);
    FocusMember(2);
    player().EngagedNPC = old;
    player().AllGuildFaction[static_cast<std::size_t>(old)] = 600;
    player().AllGuildFaction[static_cast<std::size_t>(partner)] = 1000;
    player().Kicked = 4;  // always accepted
    gm->buyGift();
    Answer(true);
    ASSERT_EQ(gm->GameState, GS::Gift);
    driver.Step(Frames(c.at));
    if (c.closeFirst) {
        ASSERT_NE(OpenBox(), nullptr);
        // Presses the button directly and waits two frames, not the half second that Answer waits,
        // so the key comes right after the notice.
        OpenBox()->GetButton(0);
        driver.Step(2);
    }
    driver.Back();
    CloseAll();
    driver.Step(Frames(2.5));
    CloseAll();
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_EQ(player().EngagedNPC, partner);
    EXPECT_EQ(player().Kicked, 0);
    EXPECT_EQ(player().AllGuildFaction[static_cast<std::size_t>(old)], -500);
    // Settling twice would show as 2 here, which is checked again after five more seconds.
    EXPECT_EQ(services.preferences().GetInt("ProposeCount"), 1);
    // Slot 1 held the old spouse at the start; the new one takes that place.
    EXPECT_EQ(hall().GuildCharacters[1].setIndex, partner);
    EXPECT_EQ(StoredInt("nEngagedNPC"), partner);
    EXPECT_EQ(StoredInt("Kicked"), 0);
    ExpectAffectionStored();
    EXPECT_LT(gm->myBlackScreen->color().a, 0.05f);
    // Nothing settles again later.
    driver.Step(Frames(5.0));
    EXPECT_EQ(services.preferences().GetInt("ProposeCount"), 1);
}

// The outcome comes at 5.3 seconds, so the first two keys fall before it and the others after it,
// at 5.6, 6.9 and 7.6 seconds.
INSTANTIATE_TEST_SUITE_P(Table, ProposalBackKey,
                         ::testing::Values(BackCase{"AtOnce", 0.05, false},
                                           BackCase{"BeforeTheOutcome", 4.0, false},
                                           BackCase{"AfterTheFirstJump", kOutcomeAt + 0.3, false},
                                           BackCase{"DuringTheFade", kOutcomeAt + 1.6, false},
                                           BackCase{"AfterTheNotice", kOutcomeAt + 2.3, true}),
                         testing_support::CaseName());

TEST_F(Gifts, TheBackKeyDuringAGiftSettlesOnceWithItsOwnRoll) {
    affection(partner) = 200;
    gm->buyGift();
    Answer(true);
    driver.Step(Frames(1.0));
    driver.Back();
    EXPECT_EQ(gm->GameState, GS::Guild);
    const int after = affection(partner);
    EXPECT_GE(after, 201);
    // The key's own roll gives 1 to 99, so 200 ends between 201 and 299. The 6.3 seconds stepped
    // below reach past the scene's outcome, where a second gain would show.
    EXPECT_LE(after, 299);
    CloseAll();
    driver.Step(Frames(kOutcomeAt + 1.0));
    EXPECT_EQ(affection(partner), after);
    ExpectAffectionStored();
}

TEST_F(Gifts, ARefusedProposalCountsAndCostsAHundred) {
    // Seeds until one refuses at once through the back key.
    bool refused = false;
    for (std::uint32_t seed = 1; seed < 40 && !refused; ++seed) {
        engine::Random::Seed(seed);
        FocusMember(2);
        affection(partner) = 1000;
        player().Kicked = 0;
        player().EngagedNPC = -1;
        gm->GiftTest();
        driver.Step();
        driver.Back();
        CloseAll();
        // EngagedNPC was reset to -1 for this seed and acceptance sets it to a row, so -1 still
        // standing means refusal.
        refused = player().EngagedNPC == -1;
        if (refused) {
            EXPECT_EQ(player().Kicked, 1);
            EXPECT_EQ(affection(partner), 900);
            EXPECT_EQ(StoredInt("Kicked"), 1);
            ExpectAffectionStored();
        }
    }
    // Without this the test would pass with nothing checked if all 39 seeds were accepted.
    EXPECT_TRUE(refused);
}

}  // namespace
