#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Picture.h"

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

// Picture n of a list that may be missing: the placeholder when there is no list, logged once when
// the list has no picture n.
engine::PictureRef PictureOf(const engine::Ref<SpriteSet>& list, int n);

// Picture n of a list that may be missing, or null, quietly, when there is none.
engine::PictureRef FindPicture(const engine::Ref<SpriteSet>& list, int n);

}  // namespace game
