/*
 * Tests buying timed buffs in the shop and the price texts of the smite screen. A purchase runs
 * through message boxes: ButtonItem opens the question, Answer waits until the box is ready,
 * presses a button and lets a second pass, and Buy chains the question with the announcement that
 * follows. Tests set Gold and BuffTime on the shared PlayerData first, then compare time, gold,
 * counters and stored values. BuffTime holds the moment a buff ends, so the time left shrinks
 * while the driver steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/WallClock.h"
#include "flow/FlowTestScene.h"
#include "screens/ShopMenu.h"
#include "screens/SmiteMenu.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

class Shops : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step(Frames(1.0));
    }

    // Result 1 is yes, 0 closes a box that only informs. A box may need several frames before it
    // is initialized, hence the wait. A failed ASSERT here leaves only this helper, and the
    // calling test goes on.
    void Answer(int result) {
        ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && OpenBox()->Initialized; }, 200));
        OpenBox()->GetButton(result);
        driver.Step(Frames(1.0));
    }

    game::ShopMenu& shop() { return *gm->myShopMenu; }

    // Buys buff k through its button and question.
    void Buy(int k) {
        shop().ButtonItem(k);
        Answer(1);
        Answer(0);  // the announcement
    }

    // Negative once the buff has ended. The tests compare its Ticks directly with seconds, for
    // example 600 for ten minutes.
    TimeSpan Left(int k) const {
        return player().BuffTime[static_cast<std::size_t>(k)] - engine::Clock::Now();
    }
    game::PlayerData& player() const { return *game::PlayerData::one; }
};

TEST_F(Shops, APurchaseAddsTenMinutesToWhatIsLeft) {
    struct Case {
        const char* what;
        double minutesLeft;  // before the purchase; below 0 in the past; -1e9 never ran
        std::int64_t secondsAfter;
    };
    const DateTime now = engine::Clock::Now();
    // Time still running is kept and 600 s are added: 5 minutes give 300 + 600 = 900, and 75
    // minutes give 4500 + 600 = 5100. An end in the past counts as nothing left, so yesterday's
    // buff gives 600 and not a negative time.
    for (const Case& c : {Case{"never ran", -1e9, 600}, Case{"expired yesterday", -1440, 600},
                          Case{"running 5 minutes", 5, 900}, Case{"running 75 minutes", 75, 5100}}) {
        SCOPED_TRACE(c.what);
        // The -1e9 marker is turned into MinValue here and never reaches AddMinutes.
        player().BuffTime[2] = c.minutesLeft < -1e8 ? DateTime::MinValue() : now.AddMinutes(c.minutesLeft);
        player().Gold = 100000;
        Buy(2);
        // The question and the announcement took their frames: count from the purchase.
        EXPECT_NEAR(static_cast<double>(Left(2).Ticks()), static_cast<double>(c.secondsAfter), 5.0);
    }
}

TEST_F(Shops, StackedPurchasesAreAnnouncedByTheirMinutesComponent) {
    player().Gold = 100000;
    player().BuffTime[2] = DateTime::MinValue();
    Buy(2);
    driver.clock().AdvanceSeconds(30);
    shop().ButtonItem(2);
    Answer(1);
    // The question has been answered, so the box open now is the announcement.
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(237));
    // Two purchases make 1200 s and the clock was moved on by 30 s, which leaves 1170 s, or 19:30,
    // at most. The lower bound allows 5 s for the frames stepped while answering.
    const TimeSpan left = Left(2);
    EXPECT_GE(left.Ticks(), 19 * 60 + 25);
    EXPECT_LE(left.Ticks(), 19 * 60 + 30);
    Answer(0);
    // 75 minutes left announce 15: the hours are dropped.
    player().BuffTime[1] = engine::Clock::Now().AddMinutes(75.5);
    // The extra half minute keeps the minutes at 15 although a frame passes before the text is
    // read.
    shop().SetBuffMessage(1);
    driver.Step();
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(gm->myMessage->openBox()->TitleText->text(), Text(237));
    // The message may be in any text below the box, so one child whose whole text matches is
    // enough.
    bool found = false;
    for (engine::Text* t : OpenBox()->object().GetComponentsInChildren<engine::Text>(true))
        found = found || t->text() == game::StringStore_Google::one->SetStr(222, std::string("15"));
    EXPECT_TRUE(found);
}

TEST_F(Shops, RefusalsChangeNothing) {
    player().Gold = 0;
    const DateTime before = player().BuffTime[0];
    // Item 5 opens no box at all, while item 0 without gold opens one that gives the reason, text
    // 72.
    shop().ButtonItem(5);
    driver.Step();
    EXPECT_EQ(OpenBox(), nullptr);
    shop().ButtonItem(0);
    driver.Step();
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(72));
    Answer(0);
    EXPECT_EQ(player().BuffTime[0], before);
    // Yes pressed after the gold fell: nothing is bought.
    player().Gold = gm->myPrice->ItemPrice[0];
    // The gold is enough when the question opens and gone when it is answered, so the price has to
    // be checked again on yes. No announcement may follow.
    shop().ButtonItem(0);
    player().Gold = 0;
    Answer(1);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_EQ(player().BuffTime[0], before);
    EXPECT_EQ(shop().GetBuffTime(0), TimeSpan());
}

TEST_F(Shops, EachVisitAndEachPriceCountsAndThePurchaseIsStored) {
    // One counter takes both kinds of event: a visit adds 1 and a purchase adds its price, so a
    // visit and an item for 2000 would raise it by 2001.
    const int visits = player().ShopPurchase[0];
    gm->OnShopButton();
    driver.Step();
    EXPECT_EQ(player().ShopPurchase[0], visits + 1);
    EXPECT_EQ(shop().PriceText[3]->text(), std::to_string(gm->myPrice->ItemPrice[3]) + " " + Text(3));
    // Exactly the price is enough and leaves 0.
    player().Gold = gm->myPrice->ItemPrice[3];
    Buy(3);
    EXPECT_EQ(player().Gold, 0);
    EXPECT_EQ(player().ShopPurchase[0], visits + 1 + gm->myPrice->ItemPrice[3]);
    // What a restart reads back.
    EXPECT_EQ(LocalValue("nBuffTime_3"), player().BuffTime[3].ToString());
    EXPECT_EQ(LocalValue("nGold"), "0");
    EXPECT_EQ(services.analytics().Events().back().name, "BuyBuff3");
}

TEST_F(Shops, TheSmiteScreenPricesTheMissingPoints) {
    player().SmiteLevel = 0;
    player().maxSmite = 5;
    player().nowSmite = 2;
    player().SmiteDamage = 400;
    gm->OnSmiteUpgadeButton();
    driver.Step();
    const game::SmiteMenu& smite = *gm->SmiteUpgradeMenu;
    const auto& texts = *game::StringStore_Google::one;
    const std::string level = std::to_string(gm->myPrice->GetPrice_UpgradeSmite(0));
    const std::string stock = std::to_string(gm->myPrice->GetPrice_StockUpSmite(0));
    // Priced by the missing points: 5 at most minus 2 present is 3.
    const std::string refill = std::to_string(gm->myPrice->GetPrice_RefillSmite(3));
    EXPECT_EQ(smite.SmiteUpgradePrice1->text(), texts.SetStr(211, level));
    EXPECT_EQ(smite.SmiteUpgradePrice2->text(), texts.SetStr(211, stock));
    EXPECT_EQ(smite.SmiteUpgradePrice3->text(), texts.SetStr(211, refill));
    // The descriptions show the value after the purchase: damage 400 becomes 420 and a stock of 5
    // becomes 6.
    EXPECT_EQ(smite.SmiteUpgradeDesc1->text(), texts.SetStr(212, level, std::string("420")));
    EXPECT_EQ(smite.SmiteUpgradeDesc2->text(), texts.SetStr(214, stock, std::string("6")));
    EXPECT_EQ(smite.SmiteUpgradeDesc3->text(), texts.SetStr(230, refill));
    player().nowSmite = 5;
    // nowSmite was changed directly, so the list is built again by hand; 5 of 5 leaves 0 points to
    // pay for.
    gm->SmiteUpgradeMenu->SetPriceList();
    EXPECT_EQ(smite.SmiteUpgradePrice3->text(),
              texts.SetStr(211, std::to_string(gm->myPrice->GetPrice_RefillSmite(0))));
}

}  // namespace
