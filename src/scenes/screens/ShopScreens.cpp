#include "scenes/screens/ShopScreens.h"

#include <string>

#include "flow/GameManager.h"
#include "scenes/guild/GuildHallLayout.h"
#include "scenes/screens/ScreenLayout.h"
#include "screens/ShopMenu.h"
#include "screens/SmiteMenu.h"

namespace game {

using namespace screens_layout;
using engine::Vec2;

namespace {

constexpr Words kBuyWords{"구매", "Buy", "購入"};
constexpr Words kLeaveWords{"나가기", "Leave", "戻る"};
constexpr Words kLevelUpWords{"강화", "Level Up", "強化"};
constexpr Words kStockUpWords{"확장", "Expand", "拡張"};
constexpr Words kRefillWords{"충전", "Refill", "チャージ"};
constexpr Words kVideoRefillWords{"광고 보고 충전", "Refill by Video", "動画でチャージ"};

// Places the icon at the left; the callers put texts in the middle and the button at 350, so their
// columns line up on both screens.
engine::Object& Row(engine::Object& content, const std::string& name, float y, std::string_view icon) {
    engine::Object& row = Element(content, name, {0.0f, y}, {1000.0f, 180.0f});
    Fill(row, kRowBack);
    PictureElement(row, "Icon", {-420.0f, 0.0f}, {130.0f, 130.0f}, icon);
    return row;
}

}  // namespace

void BuildShopScreen(engine::Object& content, ShopMenu& menu) {
    const engine::Ref<ShopMenu> self(menu);
    for (int k = 0; k < ShopMenu::kBuffCount; ++k) {
        if (k >= ShopMenu::kSoldBuffs) {
            // Buff 5 has a price label but nothing sells it: the label stays out of sight.
            engine::Text& hidden = Label(content, "Price5", {0.0f, 0.0f}, {10.0f, 10.0f}, 20);
            hidden.object().SetActive(false);
            // The hidden label is still stored, so PriceText has a label at each index below
            // kBuffCount and code that goes over the whole array finds one there.
            menu.PriceText[static_cast<std::size_t>(k)] = &hidden;
            continue;
        }
        // Rows are 180 high and 200 apart: index 0 is centred at 480 and index 4 at -320.
        const float y = 480.0f - 200.0f * static_cast<float>(k);
        engine::Object& row = Row(content, "Item" + std::to_string(k), y, kShopBuffIcons[k]);
        // The names sit at every second id of the text table: buff 0 uses 219, buff 1 uses 221 and
        // buff 4 uses 227. Moving those entries means changing this formula.
        FixedLabel(row, "Name", {-100.0f, 35.0f}, {480.0f, 70.0f}, 44, 219 + 2 * k,
                   engine::TextAnchor::MiddleLeft);
        menu.PriceText[static_cast<std::size_t>(k)] =
            &Label(row, "Price", {-100.0f, -40.0f}, {480.0f, 60.0f}, 36, engine::TextAnchor::MiddleLeft);
        engine::Text* caption = nullptr;
        TextButton(
            row, "BuyButton", {350.0f, 0.0f}, {240.0f, 120.0f}, -1,
            [self, k] {
                if (ShopMenu* m = self.get()) m->ButtonItem(k);
            },
            &caption);
        AddWords(*caption, kBuyWords);
    }
    engine::Text* caption = nullptr;
    TextButton(
        content, "ExitShop", {0.0f, -620.0f}, {360.0f, 120.0f}, -1,
        [self] {
            if (ShopMenu* m = self.get()) m->ExitShop();
        },
        &caption);
    AddWords(*caption, kLeaveWords);
}

void BuildSmiteScreen(engine::Object& content, SmiteMenu& menu, const engine::Ref<GameManager>& gm) {
    struct Service {
        const char* name;
        Words words;
        void (GameManager::*action)();
        engine::Ref<engine::Text> SmiteMenu::*price;
        engine::Ref<engine::Text> SmiteMenu::*desc;
        std::string_view icon;
    };
    const Service services[] = {
        {"LevelUp", kLevelUpWords, &GameManager::UpgradeSmiteLevel, &SmiteMenu::SmiteUpgradePrice1,
         &SmiteMenu::SmiteUpgradeDesc1, "attacks/lightning.png"},
        {"StockUp", kStockUpWords, &GameManager::UpgradeSmiteStock, &SmiteMenu::SmiteUpgradePrice2,
         &SmiteMenu::SmiteUpgradeDesc2, "attacks/lightbeam.png"},
        {"Refill", kRefillWords, &GameManager::RefillSmite, &SmiteMenu::SmiteUpgradePrice3,
         &SmiteMenu::SmiteUpgradeDesc3, "attacks/faerie-fire.png"},
    };
    for (int i = 0; i < 3; ++i) {
        const Service& s = services[i];
        engine::Object& row = Row(content, s.name, 450.0f - 220.0f * static_cast<float>(i), s.icon);
        menu.*(s.desc) =
            &Label(row, "Desc", {-100.0f, 0.0f}, {480.0f, 160.0f}, 34, engine::TextAnchor::MiddleLeft);
        const auto action = s.action;
        engine::Text* caption = nullptr;
        engine::Button& b = TextButton(
            row, std::string(s.name) + "Button", {350.0f, 0.0f}, {240.0f, 140.0f}, -1,
            [gm, action] {
                if (GameManager* m = gm.get()) (m->*action)();
            },
            &caption);
        caption->object().GetComponent<engine::RectTransform>()->SetAnchoredPosition({0.0f, 22.0f});
        caption->object().GetComponent<engine::RectTransform>()->SetSizeDelta({210.0f, 60.0f});
        AddWords(*caption, s.words);
        menu.*(s.price) = &Label(b.object(), "Price", {0.0f, -32.0f}, {210.0f, 50.0f}, 30,
                                 engine::TextAnchor::MiddleCenter);
    }
    engine::Text* caption = nullptr;
    engine::Button& video = TextButton(
        content, "RefillAD", {0.0f, -260.0f}, {520.0f, 130.0f}, -1,
        [gm] {
            if (GameManager* m = gm.get()) m->RefillSmiteAD();
        },
        &caption);
    AddWords(*caption, kVideoRefillWords);
    // The play mark, shown while a rewarded video is ready.
    menu.SmiteRefillADBack =
        &PictureElement(video.object(), "SmiteRefillADBack", {-205.0f, 0.0f}, {56.0f, 56.0f}, kVideoIcon);
    menu.SmiteRefillADBack->SetEnabled(false);
    const engine::Ref<SmiteMenu> self(menu);
    TextButton(
        content, "ExitShop", {0.0f, -620.0f}, {360.0f, 120.0f}, -1,
        [self] {
            if (SmiteMenu* m = self.get()) m->ExitShop();
        },
        &caption);
    AddWords(*caption, kLeaveWords);
}

}  // namespace game
