#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/Picture.h"

namespace game {

// A list of background pictures, set with the content.
class BackImageSet : public engine::Component {
public:
    std::vector<engine::PictureRef> ImageSet;
};

}  // namespace game
