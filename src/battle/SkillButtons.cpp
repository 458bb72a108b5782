#include "battle/SkillButtons.h"

#include <utility>

namespace game {

void SkillButtons::SetLabelText(std::string text, std::string mana) {
    if (engine::Text* label = myLabel.get()) label->SetText(std::move(text));
    if (mana.empty()) return;
    if (engine::Text* m = myMana.get()) m->SetText(std::move(mana));
}

}  // namespace game
