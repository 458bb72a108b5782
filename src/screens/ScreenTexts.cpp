/*
 * Looks up a screen text in the string store, or through the game manager, without the fills, when
 * there is no store.
 */
#include "screens/ScreenTexts.h"

#include "data/StringStore_Google.h"
#include "flow/GameManager.h"

namespace game {

std::string ScreenText(int id, std::optional<std::string_view> fill0, std::optional<std::string_view> fill1) {
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr) return GameManager::Str(id);
    return texts->SetStr(id, fill0, fill1);
}

}  // namespace game
