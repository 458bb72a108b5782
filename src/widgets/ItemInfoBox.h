#pragma once

#include "engine/Component.h"

namespace game {

// A marker component without behaviour.
class ItemInfoBox : public engine::Component {};

}  // namespace game
