#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace game {

// The pictures of one character table's rows: position n is the picture of the rows whose Image
// is n. A picture is named by its file below the picture folder. Set with the content.
class SpriteSet : public engine::Component {
public:
    std::vector<std::string> Images;

    // The team a unit sprite is coloured for (engine::GetPicture(name, team)).
    static constexpr int kPartyTeam = 0;
    static constexpr int kEnemyTeam = 1;

    // Picture n; the empty name (drawn as a placeholder), logged once, out of range.
    std::string Image(int n) const;

    // The delivered list: a JSON array of picture file names.
    bool LoadContent(std::string_view relativePath);
};

}  // namespace game
