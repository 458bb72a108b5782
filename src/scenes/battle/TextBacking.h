#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/WorldText.h"

namespace game {

// Stretches a backing picture over a world text as it was last drawn, plus a margin on each side,
// so that a balloon fits its words in every language, and keeps both level. Without drawn words
// the backing is hidden.
class TextBacking : public engine::Component {
public:
    engine::Ref<engine::WorldText> myText;
    engine::Ref<engine::SpriteRenderer> myBack;
    engine::Vec2 Margin{0.12f, 0.06f};

protected:
    void LateUpdate() override;
};

}  // namespace game
