/*
 * Keeps a list of picture names and looks them up by number.
 */
#include "data/SpriteSet.h"

#include "data/PictureList.h"
#include "engine/Log.h"

namespace game {

std::string SpriteSet::Image(int n) const {
    if (n < 0 || static_cast<std::size_t>(n) >= Images.size()) {
        const std::string what =
            "Picture " + std::to_string(n) + " of the sprite list on \"" + object().name() + "\"";
        // The text naming the number and the object is also the key, so another bad number or
        // another object gets its own warning.
        engine::Log::Once(engine::LogLevel::Warning, what,
                          "No " + what + " (it has " + std::to_string(Images.size()) + ")");
        return {};
    }
    return Images[static_cast<std::size_t>(n)];
}

bool SpriteSet::LoadContent(std::string_view relativePath) {
    std::optional<std::vector<std::string>> names = PictureList::Load(relativePath);
    // The old list is replaced only once the new one has loaded.
    if (!names) return false;
    Images = std::move(*names);
    return true;
}

}  // namespace game
