#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace game {

class GameManager;
class HeroMenu;
class MessageManager;

// Lays out one character list inside its panel's content: the tabs to the three lists, the grid of
// cells and, on the hero-class list, the purchase and draw buttons.
void BuildCharacterList(engine::Object& content, HeroMenu& menu, const engine::Ref<GameManager>& gm);

// The character and skill pop-ups, in a layer of the message service above its backdrop and below
// its boxes: a pop-up takes presses over the state panels, and a box it opens takes them over it.
void BuildTownPopups(MessageManager& messages, GameManager& gm);

}  // namespace game
