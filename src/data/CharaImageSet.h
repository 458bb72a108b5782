#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace game {

// The characters' idle pictures, by row; set with the content.
class CharaImageSet : public engine::Component {
public:
    std::vector<std::string> CharacterIdleImages;

    // The delivered list: a JSON array of picture file names.
    bool LoadContent(std::string_view relativePath);
};

}  // namespace game
