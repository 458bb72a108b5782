/*
 * Restyles a scene text when the player's language differs from myLanguage, the one last applied.
 * SetFont looks its components up anew at each call, so it does not depend on Start having run.
 */
#include "data/FontChanger3D.h"

#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"

namespace game {

void FontChanger3D::Find() {
    myText = GetComponent<engine::WorldText>();
    myRenderer = GetComponent<engine::WorldRenderer>();
}

void FontChanger3D::Start() {
    Find();
    myLanguage = kKorean;
}

void FontChanger3D::OnMessage(std::string_view name) {
    if (name == "SetFont") SetFont();
}

void FontChanger3D::SetFont() {
    Find();
    const PlayerData* record = PlayerData::one.get();
    if (record == nullptr || !StringStore_Google::one || !isActiveAndEnabled()) return;
    // Start sets Korean, so a Korean player's text keeps the look it has until the language
    // changes.
    if (record->Language == myLanguage) return;
    engine::WorldText* text = myText.get();
    if (text == nullptr) return;
    if (const std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    myLanguage = record->Language;
    const bool known = myLanguage >= 0;
    const auto slot = static_cast<std::size_t>(myLanguage);
    // A language beyond the list's end keeps the present spacing; the sizes work likewise.
    if (ChangeLineSpace && known && slot < LineSpaces.size()) text->SetLineSpacing(LineSpaces[slot]);
    if (ChangeSize && known && slot < FontSizes.size()) text->SetFontSize(FontSizes[slot]);
}

}  // namespace game
