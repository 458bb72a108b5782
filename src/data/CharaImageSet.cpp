/*
 * Replaces the idle picture list with a delivered one.
 */
#include "data/CharaImageSet.h"

#include "data/PictureList.h"

namespace game {

bool CharaImageSet::LoadContent(std::string_view relativePath) {
    std::optional<std::vector<std::string>> names = PictureList::Load(relativePath);
    // A failed load leaves the current list untouched.
    if (!names) return false;
    CharacterIdleImages = std::move(*names);
    return true;
}

}  // namespace game
