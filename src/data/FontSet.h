#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Font.h"

namespace game {

// The title and body fonts per language (by LanguageCode), linked from the text table.
class FontSet : public engine::Component {
public:
    // An entry may be missing.
    std::vector<std::optional<engine::Font>> TitleFonts;
    std::vector<std::optional<engine::Font>> MainFonts;
    // The language of the last lookup.
    int myLanguage = 0;

    // The font for the player's language (Korean while no progress record exists): the list's
    // entry for it, else the list's first entry, else the platform's face for the language.
    engine::Font GetFont(bool isTitle);

    // GetFont of the text table's font set; empty, logged once, while there is none.
    static std::optional<engine::Font> OfTextTable(bool isTitle);

    // One title and one body font per language, the faces the platform draws them with.
    void UseStandardFonts();
};

}  // namespace game
