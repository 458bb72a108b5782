/*
 * Checks that the boot step signs in and then loads the player record, and that it skips the
 * sign-in when the network is unreachable. The fixture overlays the delivered settings on fake
 * services, and a headless driver steps the frames in which the boot object works.
 */
#include "app/ProgressBoot.h"

#include <gtest/gtest.h>

#include "progress/PlayerData.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

class ProgressBootTest : public ::testing::Test {
protected:
    // The delivered settings hold the achievement identifiers the achievement table checks.
    ProgressBootTest() { services.settings().OverlayFile(services::Settings::ContentFile()); }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
};

TEST_F(ProgressBootTest, SignsInThenLoadsTheRecordSizedByTheDeliveredTables) {
    app::ProgressBoot::Create(driver.runtime());
    // Signing in takes some frames, so the test polls for up to 20 and stops at once if the record
    // never becomes ready.
    ASSERT_TRUE(
        driver.StepUntil([] { return game::PlayerData::one && game::PlayerData::one->initialized; }, 20));
    const game::PlayerData& record = *game::PlayerData::one;
    EXPECT_TRUE(record.BackendAuthenticated);
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_EQ(record.Level, 1);
    EXPECT_GT(record.SumHero, 0);
    EXPECT_FALSE(record.myName.empty());  // text 1 of the delivered texts
    EXPECT_TRUE(services.saves().Exists("nGold"));
    EXPECT_TRUE(services.saves().Exists("nClassLv_0"));
    EXPECT_TRUE(services.saves().Exists("nNPC_0"));
    EXPECT_TRUE(services.saves().Exists("nMob_0"));
    EXPECT_TRUE(services.saves().Exists("nReward_4"));
}

TEST_F(ProgressBootTest, OfflineLoadsAtOnce) {
    // Reachability has to be set before the boot object is created, since the single step below is
    // all the time it gets.
    services.device().reachability = services::NetworkReachability::NotReachable;
    app::ProgressBoot::Create(driver.runtime());
    driver.Step();
    ASSERT_TRUE(game::PlayerData::one);
    EXPECT_TRUE(game::PlayerData::one->initialized);
    // A loaded record alone would not show which path was taken; the zero count does.
    EXPECT_EQ(services.backend().CallCount(services::BackendCall::SignInWithDevice), 0);
}

}  // namespace
