#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace game {

// The gold prices of the priced guild operations (base + level x step each) and of the shop's
// six timed buffs. Set with the content, never changed at run time.
class PriceData : public engine::Component {
public:
    int priceUpgradeSmiteBase = 0;
    int priceUpgradeSmiteExt = 0;
    int priceStockUpSmiteBase = 0;
    int priceStockUpSmiteExt = 0;
    int priceRefillSmiteBase = 0;
    int priceRefillSmiteExt = 0;
    int priceUpdateGuildBase = 0;
    int priceUpdateGuildExt = 0;
    int priceRecoverGuildBase = 0;
    int priceRecoverGuildExt = 0;
    int priceSummonHeroBase = 0;
    int priceSummonHeroExt = 0;
    int priceRandomHeroBase = 0;
    int priceRandomHeroExt = 0;
    int priceGiftBase = 0;
    int priceGiftExt = 0;
    int priceProposeBase = 0;
    int priceProposeExt = 0;
    int priceTrainingBase = 0;
    int priceTrainingExt = 0;
    // By ShopBuff 0 to 5.
    std::array<int, 6> ItemPrice{};

    int GetPrice_UpgradeSmite(int Level) const {
        return Price(priceUpgradeSmiteBase, priceUpgradeSmiteExt, Level);
    }
    int GetPrice_StockUpSmite(int Level) const {
        return Price(priceStockUpSmiteBase, priceStockUpSmiteExt, Level);
    }
    int GetPrice_RefillSmite(int Level) const {
        return Price(priceRefillSmiteBase, priceRefillSmiteExt, Level);
    }
    int GetPrice_UpdateGuild(int Level) const {
        return Price(priceUpdateGuildBase, priceUpdateGuildExt, Level);
    }
    int GetPrice_RecoverGuild(int Level) const {
        return Price(priceRecoverGuildBase, priceRecoverGuildExt, Level);
    }
    int GetPrice_SummonHero(int Level) const { return Price(priceSummonHeroBase, priceSummonHeroExt, Level); }
    int GetPrice_RandomHero(int Level) const { return Price(priceRandomHeroBase, priceRandomHeroExt, Level); }
    int GetPrice_Gift(int Level) const { return Price(priceGiftBase, priceGiftExt, Level); }
    int GetPrice_Propose(int Level) const { return Price(priceProposeBase, priceProposeExt, Level); }
    int GetPrice_Training(int Level) const { return Price(priceTrainingBase, priceTrainingExt, Level); }

    // The price of shop buff `buff`; 0, logged once, for a buff number out of range.
    int GetItemPrice(int buff) const;

    // The delivered prices from a content file: an object of the fields above (ItemPrice an array
    // of six), or an array holding one such row. False, logged, with nothing changed when a field
    // is missing or not a whole number.
    bool LoadContent(std::string_view relativePath);
    bool SetPrices(std::string_view json, std::string_view source);

private:
    // The named price fields in the table's order.
    std::vector<std::pair<const char*, int*>> Fields();
    // Base + Level x step; held to the int range, so a huge level cannot wrap to a low price.
    static int Price(int base, int step, int level);
};

}  // namespace game
