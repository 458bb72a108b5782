#pragma once

#include "engine/Object.h"

namespace game {

class OptionMenu;

// Lays out the options screen: the two volume sliders, the cloud, language and tilt buttons and
// the reset with its confirmation box.
void BuildOptionScreen(engine::Object& content, OptionMenu& menu);

}  // namespace game
