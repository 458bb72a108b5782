/*
 * Restyles an interface text when the player's language differs from the one last applied, which
 * myLanguage remembers. Enabling and the "SetFont" message both lead to SetFont, which does
 * nothing until the record, the text table and the text exist.
 */
#include "data/FontChanger.h"

#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"

namespace game {

void FontChanger::Start() {
    myText = GetComponent<engine::Text>();
    myLanguage = kKorean;
}

void FontChanger::OnMessage(std::string_view name) {
    if (name == "SetFont") SetFont();
}

void FontChanger::SetFont() {
    myText = GetComponent<engine::Text>();
    const PlayerData* record = PlayerData::one.get();
    if (record == nullptr || !StringStore_Google::one || !isActiveAndEnabled()) return;
    if (record->Language == myLanguage) return;
    engine::Text* text = myText.get();
    if (text == nullptr) return;
    // Without a font set the text keeps its font, but spacing and size still follow the language.
    if (const std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    PrevLanguage = myLanguage;
    myLanguage = record->Language;
    // This passes the font size from before the size change below.
    if (isTitle) raise_.Apply(transform(), myLanguage == kJapanese, text->fontSize());
    const bool known = myLanguage >= 0;
    const auto slot = static_cast<std::size_t>(myLanguage);
    if (ChangeLineSpace && known && slot < LineSpaces.size()) text->SetLineSpacing(LineSpaces[slot]);
    if (ChangeSize && known && slot < FontSizes.size()) {
        text->SetFontSize(FontSizes[slot]);
        text->SetBestFitMaxSize(FontSizes[slot]);
    }
}

}  // namespace game
