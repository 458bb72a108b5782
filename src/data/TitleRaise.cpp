/*
 * Shifts a title's local height when its language enters or leaves Japanese.
 */
#include "data/TitleRaise.h"

namespace game {

void TitleRaise::Apply(engine::Transform& transform, bool japanese, int fontSize) {
    engine::Vec3 p = transform.localPosition();
    if (japanese && !raised_) {
        // Integer division: a font size of 47 raises the title by 4.
        amount_ = fontSize / 10;
        p.y += static_cast<float>(amount_);
        raised_ = true;
    } else if (!japanese && raised_) {
        p.y -= static_cast<float>(amount_);
        raised_ = false;
    } else {
        return;
    }
    transform.SetLocalPosition(p);
}

}  // namespace game
