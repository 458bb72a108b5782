#pragma once

#include "data/LanguageFont.h"
#include "data/TitleRaise.h"
#include "engine/ui/Text.h"

namespace game {

// Gives an interface text whose words other code sets the font, line spacing and size of the
// player's language; a title also sits higher in Japanese.
class FontChanger : public LanguageFont<engine::Text> {
public:
    int PrevLanguage = 0;

protected:
    void LanguageChanged(engine::Text& text, int previousLanguage) override;
    // The best fit never grows the text past the language's size.
    void Resize(engine::Text& text, int size) override;

private:
    TitleRaise raise_;
};

}  // namespace game
