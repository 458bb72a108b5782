#pragma once

#include "data/LanguageFont.h"
#include "engine/Ref.h"
#include "engine/ui/WorldRenderer.h"
#include "engine/ui/WorldText.h"

namespace game {

// Gives a text drawn in the scene the font, line spacing and size of the player's language. It
// never moves the text.
class FontChanger3D : public LanguageFont<engine::WorldText> {
public:
    // What draws the text; the world text draws with the font it is given.
    engine::Ref<engine::WorldRenderer> myRenderer;

protected:
    void Find() override;
};

}  // namespace game
