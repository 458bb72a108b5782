/*
 * Picks a stage's display name from its three language columns.
 */
#include "data/StageSet.h"

#include "data/LanguageRule.h"

namespace game {

const std::string& StageSet::StageName() const {
    return ByLanguage(CurrentLanguage(), StageName_Korean, StageName_English, StageName_Japanese);
}

}  // namespace game
