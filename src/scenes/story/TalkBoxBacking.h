#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Shows the story's talk box backing only while one of its texts has words: when no one talks,
// the stage shows whole instead of an empty dark panel.
class TalkBoxBacking : public engine::Component {
public:
    std::vector<engine::Ref<engine::Text>> myTexts;
    engine::Ref<engine::Image> myBack;

protected:
    void LateUpdate() override;
};

}  // namespace game
