#include "guild/Giftdemo.h"

namespace game {

// Filled by the guild subsystem; until then the scene ends at once.
engine::Routine Giftdemo::DoPlay() {
    co_return;
}

}  // namespace game
