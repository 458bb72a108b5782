#include "battle/CharacterUIBox.h"

#include "battle/Character.h"

namespace game {

engine::Vec3 CharacterUIBox::RestPlace(int order) {
    const int slot = order < 0 ? 0 : order > 3 ? 3 : order;
    return {kFirstX + kStepX * static_cast<float>(slot), kRestY, 0.0f};
}

void CharacterUIBox::ResetPosition() {
    const Character* fighter = myCharacter.get();
    if (fighter == nullptr) return;
    TargetPosition = RestPlace(fighter->orderIndex);
    if (!isDragging) transform().SetLocalPosition(TargetPosition);
}

}  // namespace game
