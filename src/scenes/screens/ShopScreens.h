#pragma once

#include <string_view>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "screens/ShopMenu.h"

namespace game {

class GameManager;
class ShopMenu;
class SmiteMenu;

// The pictures of the shop buffs, by ShopBuff; the shop sells the first five, the battle shows all
// that run.
inline constexpr std::string_view kShopBuffIcons[ShopMenu::kBuffCount] = {
    "icons/ring_gold.png",  "icons/potion_red_medium.png", "icons/jewelry_butterfly_pin.png",
    "icons/scroll_red.png", "icons/skull_ring.png",        "icons/jewelry_ring_prismatic.png"};

// Lays out the buff shop: one row per sold buff with its name, price and buy button.
void BuildShopScreen(engine::Object& content, ShopMenu& menu);
// Lays out the smite screen: the level up, stock up and refill rows bound to the game manager's
// smite services, and the video refill.
void BuildSmiteScreen(engine::Object& content, SmiteMenu& menu, const engine::Ref<GameManager>& gm);

}  // namespace game
