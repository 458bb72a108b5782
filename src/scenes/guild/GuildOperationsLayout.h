#pragma once

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace game {

class GameManager;

// The training and gift scenes: their figures in the world in front of the town, their read-outs
// on the canvas over their state panels.
void BuildGuildScenes(engine::Runtime& rt, engine::Object& canvas, GameManager& gm);
// Makes the video markers of the guild hall, the guild-master screen and the smite screen pressable,
// and adds the training, divorce and video-call buttons the screens lack.
void BindGuildOperations(engine::Object& canvas, GameManager& gm);

}  // namespace game
