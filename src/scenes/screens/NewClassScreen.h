#pragma once

#include "engine/Object.h"

namespace game {

class NewCharaMenu;

// Lays out the new-class reveal: beams and a core of light behind the class picture, the title, the
// name and description, and the button to the class's details.
void BuildNewClassScreen(engine::Object& content, NewCharaMenu& menu);

}  // namespace game
