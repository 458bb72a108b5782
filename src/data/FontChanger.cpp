#include "data/FontChanger.h"

#include "data/LanguageRule.h"

namespace game {

void FontChanger::LanguageChanged(engine::Text& text, int previousLanguage) {
    PrevLanguage = previousLanguage;
    if (isTitle) raise_.Apply(transform(), myLanguage == kJapanese, text.fontSize());
}

void FontChanger::Resize(engine::Text& text, int size) {
    text.SetFontSize(size);
    text.SetBestFitMaxSize(size);
}

}  // namespace game
