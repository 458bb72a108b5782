#include "screens/NewCharaMenu.h"

namespace game {

// Filled by the town screens subsystem.
void NewCharaMenu::Play(int /*CharaNum*/) {}

}  // namespace game
