#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Text id of the text table in the player's language with "[0]" and "[1]" filled as given; the
// empty text while no text table exists.
std::string ScreenText(int id, std::optional<std::string_view> fill0 = std::nullopt,
                       std::optional<std::string_view> fill1 = std::nullopt);

}  // namespace game
