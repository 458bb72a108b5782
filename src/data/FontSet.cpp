/*
 * Supplies the font for the player's language from two lists, titles and body texts, indexed by
 * language. Text components come in through OfTextTable, which finds the font set linked from the
 * text table and passes the request to GetFont.
 */
#include "data/FontSet.h"

#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"

namespace game {

engine::Font FontSet::GetFont(bool isTitle) {
    myLanguage = CurrentLanguage();
    const std::vector<std::optional<engine::Font>>& list = isTitle ? TitleFonts : MainFonts;
    // The sign is tested before the cast to an unsigned index. With three entries, language 5
    // fails here and falls back to entry 0.
    if (myLanguage >= 0 && static_cast<std::size_t>(myLanguage) < list.size() &&
        list[static_cast<std::size_t>(myLanguage)]) {
        return *list[static_cast<std::size_t>(myLanguage)];
    }
    if (!list.empty() && list.front()) return *list.front();
    engine::Log::Once(engine::LogLevel::Warning, isTitle ? "FontSet no title font" : "FontSet no main font",
                      std::string("The font set has no ") + (isTitle ? "title" : "body") +
                          " font; using the platform's face");
    // Any language other than Korean or Japanese becomes English, so the cast below gets one of
    // the three known codes.
    const int language = myLanguage == kJapanese || myLanguage == kKorean ? myLanguage : kEnglish;
    return engine::Font{static_cast<engine::FontLanguage>(language), isTitle};
}

std::optional<engine::Font> FontSet::OfTextTable(bool isTitle) {
    StringStore_Google* table = StringStore_Google::one.get();
    FontSet* fonts = table == nullptr ? nullptr : table->myFontSet.get();
    if (fonts == nullptr) {
        engine::Log::Once(engine::LogLevel::Warning, "FontSet missing",
                          "The text table has no font set; texts keep their fonts");
        return std::nullopt;
    }
    return fonts->GetFont(isTitle);
}

void FontSet::UseStandardFonts() {
    // Clearing first keeps a repeated call from appending a second set.
    TitleFonts.clear();
    MainFonts.clear();
    // The order must stay 0, 1, 2 by language code, because GetFont uses the code as index.
    for (engine::FontLanguage language :
         {engine::FontLanguage::Korean, engine::FontLanguage::English, engine::FontLanguage::Japanese}) {
        TitleFonts.push_back(engine::Font{language, true});
        MainFonts.push_back(engine::Font{language, false});
    }
}

}  // namespace game
