#pragma once

#include "engine/Transform.h"

namespace game {

// Japanese titles sit higher: by a tenth of the font size. The raise is remembered, so a title
// that is raised twice in a row (a refresh with an unchanged language) or whose size changes in
// Japanese comes back down exactly by what it went up.
class TitleRaise {
public:
    // Raises the title on entering Japanese, lowers it again on leaving it.
    void Apply(engine::Transform& transform, bool japanese, int fontSize);
    bool raised() const { return raised_; }

private:
    bool raised_ = false;
    int amount_ = 0;
};

}  // namespace game
