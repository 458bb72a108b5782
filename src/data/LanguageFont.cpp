#include "data/LanguageFont.h"

#include <optional>

#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

namespace game {

template <class TextT>
void LanguageFont<TextT>::Find() {
    myText = GetComponent<TextT>();
}

template <class TextT>
void LanguageFont<TextT>::Start() {
    Find();
    myLanguage = kKorean;
}

template <class TextT>
void LanguageFont<TextT>::OnMessage(std::string_view name) {
    if (name == "SetFont") SetFont();
}

template <class TextT>
void LanguageFont<TextT>::Resize(TextT& text, int size) {
    text.SetFontSize(size);
}

template <class TextT>
void LanguageFont<TextT>::SetFont() {
    Find();
    const PlayerData* record = PlayerData::one.get();
    if (record == nullptr || !StringStore_Google::one || !isActiveAndEnabled()) return;
    if (record->Language == myLanguage) return;
    TextT* text = myText.get();
    if (text == nullptr) return;
    if (const std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    const int previous = myLanguage;
    myLanguage = record->Language;
    LanguageChanged(*text, previous);
    const bool known = myLanguage >= 0;
    const auto slot = static_cast<std::size_t>(myLanguage);
    if (ChangeLineSpace && known && slot < LineSpaces.size()) text->SetLineSpacing(LineSpaces[slot]);
    if (ChangeSize && known && slot < FontSizes.size()) Resize(*text, FontSizes[slot]);
}

template class LanguageFont<engine::Text>;
template class LanguageFont<engine::WorldText>;

}  // namespace game
