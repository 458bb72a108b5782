#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "story/EventListItem.h"

namespace game {

// The replay list of the SceneSelect state: a row per story scene the player has seen, the version
// and support-code labels, and the credits button.
class EventSceneMenu : public engine::Component {
public:
    // Parent of the rows.
    engine::Ref<engine::Object> ListRoot;
    // One child per story scene.
    engine::Ref<engine::Object> DataRoot;
    // A row: an EventListItem with a UIcontrol.
    engine::Template RowTemplate;
    // The rows by scene number; empty for scenes not seen.
    std::vector<engine::Ref<EventListItem>> Scenes;
    // The scrolled content, sized to the rows.
    engine::Ref<engine::RectTransform> myContents;
    engine::Ref<engine::Text> VersionCode;
    engine::Ref<engine::Text> CScode;

    // Rebuilds the list from the scenes the progress record marks seen.
    void SetItems();
    // Plays the staff roll in the Credit state.
    void CreditButton();
};

}  // namespace game
