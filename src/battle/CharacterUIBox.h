#pragma once

#include <array>

#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "widgets/DragGlideBox.h"

namespace game {

class Character;

// The battle box of a party fighter. The fighter writes its read-outs; the box stands in a column
// by battle order, is dragged into another order's band to swap the two fighters, and a tap makes
// its fighter the main target. TargetPosition is in screen space.
class CharacterUIBox : public DragGlideBox,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
public:
    CharacterUIBox() : DragGlideBox(Space::World) {}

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
    // None until the fighter's set-up links itself; a box without one ignores everything.
    engine::Ref<Character> myCharacter;

    // Where a box waits, below the screen, until its fighter is set up.
    static constexpr engine::Vec3 kParked{0.0f, -4000.0f, 0.0f};
    // The rest heights under the box parent, by battle order.
    static constexpr std::array<float, 4> kRestY{300.0f, 100.0f, -100.0f, -300.0f};

    // Puts the box at the rest place of its fighter's battle order.
    void ResetPosition();
    // The tap: makes the fighter the main target, or clears it when it already is.
    void SetMainTarget();
    // Gives the fighter battle order `index` and the fighter that held it the old order.
    void SwapOrder(int index);
    // The first party slot whose fighter has battle order `index`; 0 when none has.
    int GetIndexFromOrder(int index) const;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
