#pragma once

#include "engine/Object.h"
#include "engine/Template.h"

namespace game {

// The battle's read-out content: the three floating-text templates (damage number with its
// critical mark, class banner with its caption, last-HP warning with its blinker) and the row of
// running shop buffs on the battle panel.
engine::Template MakeDamageNumberTemplate();
engine::Template MakeLastHPTemplate();
engine::Template MakeClassNameTemplate();

// The shop buffs' icons with their countdowns, along the top of the battle field.
void AddBattleReadOuts(engine::Object& battlePanel);

}  // namespace game
