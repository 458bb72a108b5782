#pragma once

#include "engine/Object.h"

namespace game {

class AchievementMenu;

// Lays out the achievements list: a scrolled window of rows made from the row template.
void BuildAchievementScreen(engine::Object& content, AchievementMenu& menu);

}  // namespace game
