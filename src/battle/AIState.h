#pragma once

namespace game {

// The fighter's behaviour state.
enum class AIState { Idle = 0, Attack = 1, Skill = 2, Back = 3, Stun = 4, Dead = 5 };

}  // namespace game
