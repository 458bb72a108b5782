#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/WorldText.h"

namespace game {

// The balloon over a fighter that shows a cast skill's name. Its pop-in comes with the battle
// effects; until then Play shows the text.
class WordBaloon : public engine::Component {
public:
    engine::Ref<engine::Object> Owner;  // read by nothing
    std::string Text;
    engine::Ref<engine::WorldText> myTextMesh;

    void Play();
};

}  // namespace game
