#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/WorldText.h"

namespace game {

// The balloon over a fighter that shows a cast skill's name: it pops in, stays a second of game
// time, shrinks away and is hidden, ready for the next skill.
class WordBaloon : public engine::Component {
public:
    engine::Ref<engine::Object> Owner;  // read by nothing
    std::string Text;
    engine::Ref<engine::WorldText> myTextMesh;

    // Shows Text and starts a pop-in. A second Play while shown starts another one beside the
    // first; whichever showing ends first hides the balloon and so ends both.
    void Play();
    engine::Routine PopIn();

    static constexpr float kGrowTime = 0.1f;
    static constexpr double kShownTime = 1.0;
    static constexpr float kShrinkTime = 0.5f;
};

}  // namespace game
