#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace game {

// The story player. Skeleton: what the game flow calls; the story subsystem fills it in. Until
// then a scene has no lines to play, so it ends on the frame after it starts by entering the
// state its script names, as a played scene does: the first run's opening cannot hold the game
// in the Event state.
class EventUI : public engine::Component {
public:
    // Every story scene's script (EventScriptData) is a child of this object; the scene's number
    // is the child's position.
    engine::Ref<engine::Object> ScriptRoot;

    // Starts story scene num at its first line.
    void PlayEvent(int num);
    // Toggles the skip mode. Filled by the story subsystem.
    void SkipButton();

    // The scene that plays; -1 for none.
    int playing() const { return running_ ? playing_ : -1; }

protected:
    void Update() override;

private:
    int playing_ = -1;
    bool running_ = false;
};

}  // namespace game
