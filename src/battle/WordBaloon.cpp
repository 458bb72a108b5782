#include "battle/WordBaloon.h"

namespace game {

void WordBaloon::Play() {
    if (engine::WorldText* mesh = myTextMesh.get()) mesh->SetText(Text);
    object().transform().SetLocalPosition({0.03f, 0.85f, 0.0f});
    object().SetActive(true);
}

}  // namespace game
