#pragma once

#include "engine/Object.h"
#include "engine/Runtime.h"

namespace game {

class GameManager;

// The story panel (Panel_Event) with the story player, its stage of actor slots, talk box,
// monologue, covers and buttons and the scene scripts; and the replay list inside the SceneSelect
// panel (Panel_EventSelect, which must exist). Built over the top bar so that a story covers it.
//
// What the scripts can name: actor slots 0 to kStoryActorSlots - 1, stage positions in canvas
// units from the stage's origin (an actor's origin is the middle of its figure, standing at y 0),
// the backdrops of content/sprites/StoryBackgrounds.json, balloon shapes 0 to 2 (0 speech,
// 1 shout, 2 thought) and effects 0 to kStoryEffects - 1 (0 holy light, 1 flame burst,
// 2 lightning, 3 teleport glow).
void BuildStory(engine::Runtime& rt, engine::Object& canvas, GameManager& gm);

// The staff roll (StaffRoll): its scrolling credits, hidden until played.
void BuildStaffRoll(engine::Object& canvas, GameManager& gm);

inline constexpr int kStoryActorSlots = 6;
inline constexpr int kStoryEffects = 4;

}  // namespace game
