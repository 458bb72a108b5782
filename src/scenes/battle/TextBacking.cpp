#include "scenes/battle/TextBacking.h"

namespace game {

void TextBacking::LateUpdate() {
    engine::WorldText* text = myText.get();
    engine::SpriteRenderer* back = myBack.get();
    // Level whatever its fighter leans to: a staggered or fallen fighter still reads its words.
    if (text != nullptr) text->transform().SetRotation(0.0f);
    if (back == nullptr) return;
    back->transform().SetRotation(0.0f);
    const engine::Vec2 words = text == nullptr ? engine::Vec2{} : text->drawnSize();
    const engine::Vec2 picture = back->localSize();
    const bool shown = words.x > 0.0f && words.y > 0.0f && picture.x > 0.0f && picture.y > 0.0f;
    back->SetEnabled(shown);
    if (!shown) return;
    back->transform().SetLocalScale(
        {(words.x + 2.0f * Margin.x) / picture.x, (words.y + 2.0f * Margin.y) / picture.y, 1.0f});
}

}  // namespace game
