#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One of the guild hall's four party boxes. Skeleton: the fields the battle set-up reads; the
// guild subsystem fills in the rest (dragging, drop bands, glide).
class PartyUIBox : public engine::Component {
public:
    int dataIndex = -1;   // box 0: the hero class; boxes 1 to 3: the member row; below 0 empty
    int orderIndex = 0;   // battle order 0 to 3
    int guildIndex = -1;  // the roster slot of the box's member
    engine::Ref<engine::Image> IconImage;  // the box's picture
    engine::Ref<engine::Text> NameLabel;   // the box's name text
};

}  // namespace game
