#include "battle/CharacterUIBox.h"

namespace game {

void CharacterUIBox::ResetPosition() {}

}  // namespace game
