#include "scenes/guild/TownLifeCover.h"

#include "flow/GameManager.h"

namespace game {

void TownLifeCover::LateUpdate() {
    const GameManager* gm = GameManager::one.get();
    const bool open = gm == nullptr || gm->GameState == GS::Guild;
    for (const engine::Ref<engine::SpriteRenderer>& life : Life) {
        engine::SpriteRenderer* r = life.get();
        if (r != nullptr && r->enabled() != open) r->SetEnabled(open);
    }
}

}  // namespace game
