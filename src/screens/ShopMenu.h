#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// The shop of timed buffs: each purchase adds 10 minutes to the time a buff still has. The battle
// outcome grants buffs through GetBuffTime and SetBuffMessage too.
class ShopMenu : public engine::Component {
public:
    // The buff prices' labels, one per buff 0 to 5.
    std::array<engine::Ref<engine::Text>, 6> PriceText;

    static constexpr int kBuffCount = 6;
    static constexpr int kSoldBuffs = 5;
    static constexpr double kMinutesPerPurchase = 10.0;

    // Writes the buff prices into the price labels.
    void SetPriceList();
    // The item buttons: 0 to 4 offer their buff; 5 does nothing.
    void ButtonItem(int index);
    void BuyBuff0() { BuyBuff(0); }
    void BuyBuff1() { BuyBuff(1); }
    void BuyBuff2() { BuyBuff(2); }
    void BuyBuff3() { BuyBuff(3); }
    void BuyBuff4() { BuyBuff(4); }
    void BuyBuff5() { BuyBuff(5); }
    // The time left on buff index; zero when it has run out. Static, like the announcement: the
    // battle outcome grants buffs without the shop screen.
    static engine::TimeSpan GetBuffTime(int index);
    // Announces buff buffNum with the minutes component of its time left.
    static void SetBuffMessage(int buffNum);
    void ExitShop();

private:
    void BuyBuff(int k);
};

}  // namespace game
