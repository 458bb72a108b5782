/*
 * Picks a script line's Korean, English or Japanese text by current language.
 */
#include "data/ScriptLine.h"

#include "data/LanguageRule.h"

namespace game {

const std::string& ScriptLine::Text() const {
    return ByLanguage(CurrentLanguage(), Text_Korean, Text_English, Text_Japanese);
}

}  // namespace game
