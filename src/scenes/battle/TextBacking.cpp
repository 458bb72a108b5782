#include "scenes/battle/TextBacking.h"

namespace game {

void TextBacking::LateUpdate() {
    const engine::WorldText* text = myText.get();
    engine::SpriteRenderer* back = myBack.get();
    if (back == nullptr) return;
    const engine::Vec2 words = text == nullptr ? engine::Vec2{} : text->drawnSize();
    const engine::Vec2 picture = back->localSize();
    const bool shown = words.x > 0.0f && words.y > 0.0f && picture.x > 0.0f && picture.y > 0.0f;
    back->SetEnabled(shown);
    if (!shown) return;
    back->transform().SetLocalScale(
        {(words.x + 2.0f * Margin.x) / picture.x, (words.y + 2.0f * Margin.y) / picture.y, 1.0f});
}

}  // namespace game
