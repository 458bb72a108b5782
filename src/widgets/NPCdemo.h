#pragma once

#include "engine/Component.h"

namespace game {

// The walkers of the town background; the game manager shows and hides its object. Skeleton:
// the walkers themselves come with the town scene effects.
class NPCdemo : public engine::Component {};

}  // namespace game
