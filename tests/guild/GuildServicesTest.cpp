#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "guild/GuildOpsTestScene.h"
#include "support/NamedCase.h"

namespace {

using game::GameManager;
using guild_test::GuildOpsScene;

// Starts the scene for the single tests; the table suites derive from GuildOpsScene directly and
// call StartOps in their bodies.
class GuildServices : public GuildOpsScene {
protected:
    void SetUp() override { StartOps(); }
};

// ---- Limits and gold at the offer.

struct OfferCase {
    const char* name;
    void (*offer)(GameManager&);
    int level, now, max, gold;
    // Tells the outcomes apart: 72 for too little gold, 111 or 119 for a limit, other numbers for
    // a question.
    int title;  // the box's title text
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}
class ServiceOffers : public GuildOpsScene, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ServiceOffers, TheOfferShowsItsLimitGoldOrConfirmationAndPaysNothing) {
    const OfferCase& c = GetParam();
    StartOps();
    player().SmiteLevel = c.level;
    player().nowSmite = c.now;
    player().maxSmite = c.max;
    player().Gold = c.gold;
    c.offer(*gm);
    EXPECT_EQ(BoxTitle(), Text(c.title));
    // Declines a question and dismisses a notice alike; neither may have changed gold, points or
    // level.
    Answer(false);
    EXPECT_EQ(player().Gold, c.gold);
    EXPECT_EQ(player().nowSmite, c.now);
    EXPECT_EQ(player().SmiteLevel, c.level);
}

// The poor cases are one gold short of the price and the asking cases hold it exactly. Two missing
// points cost 100 + 2 x 50 = 200, so 199 is refused. Videos ask even with 0 gold, but a full stock
// still stops them.
INSTANTIATE_TEST_SUITE_P(
    Table, ServiceOffers,
    ::testing::Values(
        OfferCase{"RefillFull", [](GameManager& g) { g.RefillSmite(); }, 0, 5, 5, 99999, 111},
        OfferCase{"RefillVideoFull", [](GameManager& g) { g.RefillSmiteAD(); }, 0, 5, 5, 99999, 111},
        OfferCase{"RefillPoor", [](GameManager& g) { g.RefillSmite(); }, 0, 3, 5, 199, 72},
        OfferCase{"RefillAsks", [](GameManager& g) { g.RefillSmite(); }, 0, 3, 5, 200, 108},
        OfferCase{"RefillVideoAsks", [](GameManager& g) { g.RefillSmiteAD(); }, 0, 3, 5, 0, 108},
        OfferCase{"LevelAt100", [](GameManager& g) { g.UpgradeSmiteLevel(); }, 100, 5, 5, 99999, 119},
        OfferCase{"LevelPoor", [](GameManager& g) { g.UpgradeSmiteLevel(); }, 99, 5, 5, 249, 72},
        OfferCase{"LevelAsks", [](GameManager& g) { g.UpgradeSmiteLevel(); }, 99, 5, 5, 250, 115},
        OfferCase{"StockAt20", [](GameManager& g) { g.UpgradeSmiteStock(); }, 0, 20, 20, 99999, 119},
        OfferCase{"StockPoor", [](GameManager& g) { g.UpgradeSmiteStock(); }, 0, 19, 19, 999, 72},
        OfferCase{"StockAsks", [](GameManager& g) { g.UpgradeSmiteStock(); }, 0, 19, 19, 1000, 124},
        OfferCase{"ReloadPoor", [](GameManager& g) { g.ButtonReloadCharacter(); }, 0, 5, 5, 98, 72},
        OfferCase{"ReloadAsks", [](GameManager& g) { g.ButtonReloadCharacter(); }, 0, 5, 5, 99, 129},
        OfferCase{"ReloadVideoAsks", [](GameManager& g) { g.ButtonADReloadCharacter(); }, 0, 5, 5, 0, 132},
        OfferCase{"RecoverPoor", [](GameManager& g) { g.ButtonRecoverCharacter(); }, 0, 5, 5, 999, 72},
        OfferCase{"RecoverAsks", [](GameManager& g) { g.ButtonRecoverCharacter(); }, 0, 5, 5, 1000, 136}),
    testing_support::CaseName());

// ---- Limits again at the accept.

struct AcceptCase {
    const char* name;
    void (*accept)(GameManager&);
    int level, now, max;
};
void PrintTo(const AcceptCase& c, std::ostream* os) {
    *os << c.name;
}
class ServiceAccepts : public GuildOpsScene, public ::testing::WithParamInterface<AcceptCase> {};

// Calls the accept without its offer, as if the limit had been reached while the question was
// open.
TEST_P(ServiceAccepts, AnAcceptAtItsLimitTakesNoGoldAndSaysNothing) {
    const AcceptCase& c = GetParam();
    StartOps();
    player().SmiteLevel = c.level;
    player().nowSmite = c.now;
    player().maxSmite = c.max;
    const int gold = player().Gold;
    // Starting the scene may have played sounds, so the count is compared with this one instead of
    // zero.
    const std::size_t sounds = sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip);
    c.accept(*gm);
    // Gives a box or sound that waits for the next frame its chance to appear before the checks.
    driver.Step();
    EXPECT_EQ(player().Gold, gold);
    EXPECT_EQ(player().SmiteLevel, c.level);
    EXPECT_EQ(player().maxSmite, c.max);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_EQ(sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip), sounds);
    EXPECT_TRUE(services.analytics().Events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceAccepts,
    ::testing::Values(AcceptCase{"RefillNothingMissing", [](GameManager& g) { g.RefillSmiteOK(); }, 0, 5, 5},
                      AcceptCase{"LevelAt100", [](GameManager& g) { g.UpgradeSmiteLevelOK(); }, 100, 5, 5},
                      AcceptCase{"StockAt20", [](GameManager& g) { g.UpgradeSmiteStockOK(); }, 0, 20, 20}),
    testing_support::CaseName());

TEST_F(GuildServices, TheRefillChargesThePointsMissingAtTheAcceptAndCountsPatronage) {
    player().nowSmite = 1;
    player().maxSmite = 5;
    gm->RefillSmite();
    EXPECT_EQ(BoxBody(), gm->Str(109, "300"));  // 100 + 4 x 50 at the offer
    player().nowSmite = 3;                      // the refill clock adds two points meanwhile
    const int gold = player().Gold;
    const int patronage = player().ShopPurchase[2];
    Answer(true);
    // The price follows the two points still missing, 100 + 2 x 50, although the question quoted
    // 300.
    EXPECT_EQ(player().Gold, gold - 200);
    EXPECT_EQ(player().nowSmite, 5);
    // Patronage is a hundredth of the gold paid: 200 / 100 = 2.
    EXPECT_EQ(player().ShopPurchase[2], patronage + 2);
    EXPECT_EQ(BoxTitle(), Text(113));
    EXPECT_EQ(BoxBody(), gm->Str(114, "2"));
    const auto* e = services.analytics().Last("SmiteRefill");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Value("SmiteNow"), 5);
}

TEST_F(GuildServices, TheLevelUpTo100ReportsItsAchievementAndShowsTheLevelFromOne) {
    player().SmiteLevel = 99;
    gm->UpgradeSmiteLevel();
    Answer(true);
    EXPECT_EQ(player().SmiteLevel, 100);
    // 20 damage per level on a base of 400, so 2400 at level 100.
    EXPECT_EQ(player().SmiteDamage, 100 * 20 + 400);
    // Levels are stored from 0 and shown from 1, hence 101 for the stored 100.
    EXPECT_EQ(BoxBody(), gm->Str(122, "101"));
    EXPECT_EQ(player().ShopPurchase[2], 2);  // 250 / 100
    // Clears the result box, so the title read next belongs to the new offer.
    CloseAll();
    gm->UpgradeSmiteLevel();
    EXPECT_EQ(BoxTitle(), Text(119));
}

// Both offers pass because the stock is still 19 when each is made. The first yes brings it to 20,
// and the limit check in the accept keeps the second from charging or counting again.
TEST_F(GuildServices, TwoQueuedStockConfirmationsRaiseTheStockOnce) {
    player().maxSmite = 19;
    player().nowSmite = 19;
    gm->UpgradeSmiteStock();
    gm->UpgradeSmiteStock();
    const int gold = player().Gold;
    Answer(true);
    EXPECT_EQ(player().maxSmite, 20);
    EXPECT_EQ(player().nowSmite, 20);
    CloseAll();
    EXPECT_EQ(player().Gold, gold - 1000);
    EXPECT_EQ(services.analytics().Count("SmiteStockUp"), 1u);
    // The saved number packs the level, here 0, with the points held and the stock.
    EXPECT_EQ(StoredInt("nSmite"), game::RecordCodes::SmiteCode(0, 20, 20));
}

TEST_F(GuildServices, RecoveriesRestoreFiftyThenThirtySevenAndAReloadStartsAgain) {
    // Emptied first, so the stamina read later is exactly what the recoveries gave.
    for (int s = 1; s < hall().SlotCount(); ++s)
        hall().GuildCharacters[static_cast<std::size_t>(s)].Stamina = 0;
    gm->ButtonRecoverCharacter();
    Answer(true);
    EXPECT_EQ(hall().StaminaOf(1), 50);
    EXPECT_EQ(player().ShopPurchase[1], 10);  // 1000 / 100
    gm->ButtonRecoverCharacter();
    Answer(true);
    // The second recovery gives less than the first: 50 + 37 = 87.
    EXPECT_EQ(hall().StaminaOf(1), 87);
    EXPECT_EQ(gm->recoverGuildCount, 2);
    gm->ButtonReloadCharacter();
    Answer(true);
    EXPECT_EQ(gm->GameState, game::GS::Guild);
    // Still the 10 + 10 of the two recoveries, since whole-number division makes 99 / 100 zero.
    EXPECT_EQ(player().ShopPurchase[1], 20);  // a price of 99 adds nothing
    // Time for the dark cover to fade; the reload has also reset the recovery count by then, so
    // the next recovery starts at 50 again.
    driver.Step(Frames(1.5));
    EXPECT_EQ(gm->recoverGuildCount, 0);
    EXPECT_LT(gm->myBlackScreen->color().a, 0.05f);
    EXPECT_EQ(services.analytics().Count("RecoverCharacter"), 2u);
    EXPECT_EQ(services.analytics().Count("ReloadCharacter"), 1u);
}

// The recovery's affection step: every roster member below 500 gains 0 to 49, one at 500 or more
// only when R(0, a) falls below 200; nobody stays below -500; no base and no doubling by buff 2.
TEST_F(GuildServices, TheRecoveryRaisesTheRostersAffectionByItsChances) {
    ASSERT_GE(hall().SlotCount(), 4);
    const auto row = [this](int slot) {
        return static_cast<std::size_t>(hall().GuildCharacters[static_cast<std::size_t>(slot)].setIndex);
    };
    std::vector<int>& a = player().AllGuildFaction;
    // Buff 2 runs: it doubles the gains after a battle, not these.
    player().BuffTime[2] = driver.clock().Now().AddMinutes(30.0);
    a[row(1)] = 10;
    a[row(2)] = 1000;
    a[row(3)] = -600;
    gm->ButtonRecoverCharacter();
    Answer(true);
    EXPECT_GE(a[row(1)], 10);
    EXPECT_LE(a[row(1)], 10 + 49);
    EXPECT_EQ(a[row(3)], -500) << "-600 plus at most 49 is raised to the floor";
    ExpectAffectionStored();

    // Repeated: the low member's gain covers 0 to 49, the high member rises about 1 time in 5.
    int lowest = 50, highest = -1, rises = 0;
    constexpr int kRolls = 300;
    for (int i = 0; i < kRolls; ++i) {
        a[row(1)] = 10;
        a[row(2)] = 1000;
        gm->GetGuildFaction(50);
        lowest = std::min(lowest, a[row(1)] - 10);
        highest = std::max(highest, a[row(1)] - 10);
        EXPECT_GE(a[row(2)], 1000);
        EXPECT_LE(a[row(2)], 1049);
        rises += a[row(2)] > 1000 ? 1 : 0;
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 49);
    // 200 in 1000 times 49 in 50: about 59 of 300.
    EXPECT_GT(rises, 30);
    EXPECT_LT(rises, 95);
}

// ---- Videos.

struct VideoCase {
    const char* name;
    bool ready;
    services::AdResult result;
    int title;
    // The second video test uses it merely as a yes or no for whether the video counted.
    int added;  // smite points granted
};
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}
class VideoOutcomes : public GuildOpsScene, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(VideoOutcomes, TheRefillByVideoGrantsOnlyAFinishedVideo) {
    const VideoCase& c = GetParam();
    StartOps();
    services.videos().SetReady(c.ready);
    services.videos().SetResult(c.result);
    // Two points short, which is what a finished video adds.
    player().nowSmite = 3;
    player().maxSmite = 5;
    gm->RefillSmiteAD();
    Answer(true);
    driver.Step(Frames(1.0));
    EXPECT_EQ(BoxTitle(), Text(c.title));
    EXPECT_EQ(player().nowSmite, 3 + c.added);
    // Patronage for the video, the same 2 as for buying this refill, although no gold was paid.
    EXPECT_EQ(player().ShopPurchase[2], c.added > 0 ? 2 : 0);
    if (c.added > 0) {
        EXPECT_EQ(BoxBody(), gm->Str(114, std::to_string(c.added)));
    }
}

// The reload darkens the screen, and a skipped, failed or unavailable video must clear it too, or
// the hall would stay hidden behind it.
TEST_P(VideoOutcomes, TheReloadByVideoAlwaysClearsItsCover) {
    const VideoCase& c = GetParam();
    StartOps();
    services.videos().SetReady(c.ready);
    services.videos().SetResult(c.result);
    gm->ButtonADReloadCharacter();
    Answer(true);
    driver.Step(Frames(2.0));
    // Closes whatever message the outcome left; the cover then gets another second before it is
    // checked.
    CloseAll();
    driver.Step(Frames(1.0));
    EXPECT_LT(gm->myBlackScreen->color().a, 0.05f);
    EXPECT_EQ(services.analytics().Count("ReloadCharacterAD"), c.added > 0 ? 1u : 0u);
    EXPECT_EQ(player().ShopPurchase[1], c.added > 0 ? 2 : 0);
}

// NotReady keeps the result Finished, so its refusal comes from readiness alone; it shows the same
// title as a failed video.
INSTANTIATE_TEST_SUITE_P(Table, VideoOutcomes,
                         ::testing::Values(VideoCase{"Finished", true, services::AdResult::Finished, 113, 2},
                                           VideoCase{"Skipped", true, services::AdResult::Skipped, 132, 0},
                                           VideoCase{"Failed", true, services::AdResult::Failed, 134, 0},
                                           VideoCase{"NotReady", false, services::AdResult::Finished, 134,
                                                     0}),
                         testing_support::CaseName());

}  // namespace
