#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One row of the replay list: a seen story scene by its title; its button plays it again.
class EventListItem : public engine::Component {
public:
    int myNumber = 0;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Image> myButton;
    engine::Ref<engine::Image> myBack;
    bool NowEnabled = false;

    // Fills the row for story scene num.
    void SetData(int num);
    // The row's button: plays the scene again.
    void Play();
};

}  // namespace game
