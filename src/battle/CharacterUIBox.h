#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"

namespace game {

class Character;

// The battle box of a party fighter: the read-outs its fighter writes. Dragging, the main-target
// tap and the glide to the rest place come with the battle screen.
class CharacterUIBox : public engine::Component {
public:
    engine::Ref<engine::Text> NameLabel;
    engine::Ref<engine::Text> ClassLabel;
    engine::PictureRef myIcon;
    engine::Ref<engine::Image> IconImage;
    engine::Ref<engine::Image> HPFill;
    engine::Ref<engine::Image> MPFill;
    engine::Ref<engine::Image> Highlight;
    engine::Ref<engine::Text> HPLabel;
    engine::Ref<engine::Text> MPLabel;
    engine::Ref<engine::Text> DamageDeal;
    engine::Ref<Character> myCharacter;
    bool isDragging = false;
    engine::Vec3 TargetPosition;
    engine::RoutineHandle CorMoveTo;

    // The boxes stand in a row along the bottom of the battle screen, by battle order.
    static constexpr float kFirstX = -405.0f;
    static constexpr float kStepX = 270.0f;
    static constexpr float kRestY = -500.0f;
    static engine::Vec3 RestPlace(int order);

    // Puts the box at the rest place of its fighter's battle order.
    void ResetPosition();
};

}  // namespace game
