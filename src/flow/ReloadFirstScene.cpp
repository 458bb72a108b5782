/*
 * Sends a scene that starts without a progress record back to the start scene.
 */
#include "flow/ReloadFirstScene.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"

namespace game {

void ReloadFirstScene::Start() {
    if (PlayerData::one) return;
    engine::Log::Info("Reload Loading Scene");
    object().runtime().LoadScene(kStartScene);
}

}  // namespace game
