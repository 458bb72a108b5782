#include "scenes/story/TalkBoxBacking.h"

namespace game {

void TalkBoxBacking::LateUpdate() {
    engine::Image* back = myBack.get();
    if (back == nullptr) return;
    bool said = false;
    for (const engine::Ref<engine::Text>& text : myTexts) {
        const engine::Text* t = text.get();
        if (t != nullptr && t->isActiveAndEnabled() && !t->text().empty()) said = true;
    }
    if (back->enabled() != said) back->SetEnabled(said);
}

}  // namespace game
