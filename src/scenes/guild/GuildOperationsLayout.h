#pragma once

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace game {

class GameManager;

// The training and gift scenes: their figures in the world in front of the town, their read-outs
// on the canvas over their state panels.
void BuildGuildScenes(engine::Runtime& rt, engine::Object& canvas, GameManager& gm);
// Binds the buttons of the guild hall, the guild-master screen and the smite screen to the guild
// operations, adding the training, divorce and smite service buttons the screens lack.
void BindGuildOperations(engine::Object& canvas, GameManager& gm);

}  // namespace game
