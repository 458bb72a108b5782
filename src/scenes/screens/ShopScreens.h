#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace game {

class GameManager;
class ShopMenu;
class SmiteMenu;

// Lays out the buff shop: one row per sold buff with its name, price and buy button.
void BuildShopScreen(engine::Object& content, ShopMenu& menu);
// Lays out the smite screen: the level up, stock up and refill rows bound to the game manager's
// smite services, and the video refill.
void BuildSmiteScreen(engine::Object& content, SmiteMenu& menu, const engine::Ref<GameManager>& gm);

}  // namespace game
