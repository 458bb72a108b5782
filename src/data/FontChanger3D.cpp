#include "data/FontChanger3D.h"

namespace game {

void FontChanger3D::Find() {
    LanguageFont::Find();
    myRenderer = GetComponent<engine::WorldRenderer>();
}

}  // namespace game
