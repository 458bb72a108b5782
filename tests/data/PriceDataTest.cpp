/*
 * Checks PriceData against a small price fixture: the level formulas, the shop buff prices and the
 * refusal of malformed files. SetUp loads the fixture through SetPrices, and the tests then read
 * prices back through the getters or the fields. One parameterized test covers the formulas that
 * share the shape base plus level times step. The later tests call SetPrices again on the loaded
 * object, to see whether a refused file leaves the old prices and an accepted one replaces them.
 */
#include "data/PriceData.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "data/DataTestSupport.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

class PriceDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        prices = &engine::CreateObject("Price")->AddComponent<PriceData>();
        ASSERT_TRUE(prices->SetPrices(data_test::ReadFixture("prices.json"), "prices.json"));
    }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    PriceData* prices = nullptr;
};

struct PriceCase {
    const char* name;
    std::function<int(const PriceData&, int)> price;
    int base;
    int step;
};

class PriceFormulaTest : public PriceDataTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(PriceFormulaTest, IsBasePlusLevelTimesStep) {
    const PriceCase& c = GetParam();
    // Level -2 is included because the formula does not stop at zero: UpgradeSmite gives 1 + -2 *
    // 2 = -3.
    for (int level : {0, 1, 3, 17, -2})
        EXPECT_EQ(c.price(*prices, level), c.base + level * c.step) << level;
}

// No base or step value occurs twice in this list, so a getter that reads another operation's
// field gives a wrong price. Gift at level 3, for example, must be 15 + 3 * 16 = 63.
INSTANTIATE_TEST_SUITE_P(
    Operations, PriceFormulaTest,
    ::testing::Values(
        PriceCase{"UpgradeSmite", [](const PriceData& p, int l) { return p.GetPrice_UpgradeSmite(l); }, 1, 2},
        PriceCase{"StockUpSmite", [](const PriceData& p, int l) { return p.GetPrice_StockUpSmite(l); }, 3, 4},
        PriceCase{"RefillSmite", [](const PriceData& p, int l) { return p.GetPrice_RefillSmite(l); }, 100,
                  50},
        PriceCase{"UpdateGuild", [](const PriceData& p, int l) { return p.GetPrice_UpdateGuild(l); }, 7, 8},
        PriceCase{"RecoverGuild", [](const PriceData& p, int l) { return p.GetPrice_RecoverGuild(l); }, 9,
                  10},
        PriceCase{"SummonHero", [](const PriceData& p, int l) { return p.GetPrice_SummonHero(l); }, 11, 12},
        PriceCase{"RandomHero", [](const PriceData& p, int l) { return p.GetPrice_RandomHero(l); }, 13, 14},
        PriceCase{"Gift", [](const PriceData& p, int l) { return p.GetPrice_Gift(l); }, 15, 16},
        PriceCase{"Propose", [](const PriceData& p, int l) { return p.GetPrice_Propose(l); }, 17, 18},
        PriceCase{"Training", [](const PriceData& p, int l) { return p.GetPrice_Training(l); }, 19, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PriceDataTest, RefillOfThreePointsAtBase100Step50Is250) {
    EXPECT_EQ(prices->GetPrice_RefillSmite(3), 250);
}

TEST_F(PriceDataTest, RosterPricesAtLevelZeroAreTheirBases) {
    EXPECT_EQ(prices->GetPrice_UpdateGuild(0), prices->priceUpdateGuildBase);
    EXPECT_EQ(prices->GetPrice_RecoverGuild(0), prices->priceRecoverGuildBase);
    // If the two bases were equal, the checks above would also pass with the two prices swapped.
    EXPECT_NE(prices->priceUpdateGuildBase, prices->priceRecoverGuildBase);
}

TEST_F(PriceDataTest, AHugeLevelDoesNotWrapToACheapPrice) {
    // 19 + INT_MAX * 20 does not fit in an int, so the result must stop at the limit; the next
    // line checks the same at the lower end.
    EXPECT_EQ(prices->GetPrice_Training(INT_MAX), INT_MAX);
    EXPECT_EQ(prices->GetPrice_Training(INT_MIN), INT_MIN);
}

TEST_F(PriceDataTest, ShopBuffPricesByNumber) {
    for (int buff = 0; buff < 6; ++buff)
        EXPECT_EQ(prices->GetItemPrice(buff), 21 + buff);
    EXPECT_EQ(prices->GetItemPrice(6), 0);
    EXPECT_EQ(prices->GetItemPrice(-1), 0);
    // The trailing space ties the match to number 6, and the count of one shows that the unknown
    // buff was logged a single time.
    EXPECT_EQ(engine::Log::Count("No shop buff 6 "), 1u);
}

TEST_F(PriceDataTest, ABadPriceFileChangesNothing) {
    const std::string good = data_test::ReadFixture("prices.json");
    // In order: a number given as text, a missing field, too few buff prices, a fraction among
    // them, JSON that breaks off, and an empty array.
    for (const std::string& bad :
         {engine::text::ReplaceAll(good, "\"priceGiftExt\": 16", "\"priceGiftExt\": \"16\""),
          engine::text::ReplaceAll(good, "\"priceGiftExt\": 16,", ""),
          engine::text::ReplaceAll(good, "[21, 22, 23, 24, 25, 26]", "[21, 22, 23]"),
          engine::text::ReplaceAll(good, "[21, 22, 23, 24, 25, 26]", "[21, 22, 23, 24, 25, 2.5]"),
          std::string("{\"priceGiftBase\": "), std::string("[]")}) {
        EXPECT_FALSE(prices->SetPrices(bad, "bad")) << bad;
    }
    // The values from SetUp must still be there after six refused files, so a file has to be
    // accepted as a whole or not at all.
    EXPECT_EQ(prices->priceGiftExt, 16);
    EXPECT_EQ(prices->GetItemPrice(5), 26);
}

TEST_F(PriceDataTest, AOneRowTableFormIsReadToo) {
    std::string row = data_test::ReadFixture("prices.json");
    // The base is changed from 15 to 555 so that the result can only come from this second load,
    // not from the one in SetUp.
    row = engine::text::ReplaceAll(row, "\"priceGiftBase\": 15", "\"priceGiftBase\": 555");
    ASSERT_TRUE(prices->SetPrices("[" + row + "]", "row"));
    EXPECT_EQ(prices->GetPrice_Gift(0), 555);
}

}  // namespace
}  // namespace game
