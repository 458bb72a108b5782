#include "story/EventSceneMenu.h"

namespace game {

// Filled by the story subsystem.
void EventSceneMenu::SetItems() {}

}  // namespace game
