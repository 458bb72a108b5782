#include "story/EventUI.h"

#include <string>

#include "data/EventScriptData.h"
#include "engine/Log.h"
#include "flow/GameManager.h"

namespace game {

void EventUI::PlayEvent(int num) {
    playing_ = num;
    running_ = true;
    engine::Log::Info("Story event " + std::to_string(num) + " started");
}

// Filled by the story subsystem.
void EventUI::SkipButton() {}

void EventUI::Update() {
    if (!running_) return;
    running_ = false;
    const int num = playing_;
    GS after = GS::Guild;
    engine::Object* root = ScriptRoot.get();
    engine::Object* scene =
        root == nullptr || num < 0 ? nullptr : root->GetChild(static_cast<std::size_t>(num));
    if (const EventScriptData* script = scene == nullptr ? nullptr : scene->GetComponent<EventScriptData>())
        after = script->StateAfterPlay;
    else
        engine::Log::Warning("Story event " + std::to_string(num) + " has no script; back to the guild");
    engine::Log::Info("Story event " + std::to_string(num) + " ended");
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->GameState = after;
    gm->UpdateUIPanel();
}

}  // namespace game
