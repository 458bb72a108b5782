/*
 * Chooses among a row's three stored versions of a text at each call, so a language change shows
 * at the next call. A text missing in that language comes back empty, with no fallback to another.
 */
#include "data/CharacterSet.h"

#include "data/LanguageRule.h"

namespace game {

const std::string& CharacterSet::Name() const {
    // ByLanguage takes Korean, English, Japanese, not the order the fields are declared in.
    return ByLanguage(CurrentLanguage(), Name_Korean, Name_English, Name_Japanese);
}

const std::string& CharacterSet::Class() const {
    return ByLanguage(CurrentLanguage(), Class_Korean, Class_English, Class_Japanese);
}

const std::string& CharacterSet::Skill1Name() const {
    return ByLanguage(CurrentLanguage(), Skill1Name_Korean, Skill1Name_English, Skill1Name_Japanese);
}

const std::string& CharacterSet::Skill2Name() const {
    return ByLanguage(CurrentLanguage(), Skill2Name_Korean, Skill2Name_English, Skill2Name_Japanese);
}

const std::string& CharacterSet::Description() const {
    return ByLanguage(CurrentLanguage(), Description_Korean, Description_English, Description_Japanese);
}

}  // namespace game
