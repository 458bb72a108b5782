#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "widgets/DragGlideBox.h"

namespace game {

// One of the guild hall's four party boxes. Its vertical place is its battle order; a box is
// dragged to swap orders or up past the dismiss line to empty it, and an empty box waiting for a
// tap takes the focused member.
class PartyUIBox : public DragGlideBox, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    PartyUIBox() : DragGlideBox(Space::Local) {}

    engine::Ref<engine::Text> NameLabel;  // the box's name text (read by the mission screens)
    engine::Ref<engine::Text> ClassLabel;
    engine::PictureRef myIcon;  // the empty box's picture
    engine::Ref<engine::Object> BackLight;
    engine::Ref<engine::Image> IconImage;  // the box's picture (read by the mission screens)
    engine::Ref<engine::Image> HPFill;
    engine::Ref<engine::Image> MPFill;
    engine::Ref<engine::Text> HPLabel;
    engine::Ref<engine::Text> MPLabel;
    int orderIndex = 0;  // battle order 0 to 3
    int partyIndex = 0;  // the box number
    int dataIndex = -1;  // box 0: the hero class; boxes 1 to 3: the member row; below 0 empty
    int guildIndex = 0;  // the roster slot of the box's member; 0 when empty
    engine::Ref<engine::Object> DismissButton;
    engine::Ref<engine::Object> HelpMessage;
    engine::Ref<engine::Object> DragMessage;
    engine::Ref<engine::Object> SelectMessage;
    bool isReadySelection = false;
    // Local rest positions by battle order.
    std::array<engine::Vec3, 4> DefaultPosition{};
    bool isAssigned = false;

    // The first frame's state.
    void Initialize();
    // The empty state.
    void Reset();
    void ReadyToSelection(bool OnOff);
    void SwapOrder(int index);
    int GetIndexFromOrder(int index) const;

    // Ends the box's rest (see Update): its next update looks at its order and member again.
    void Wake() { SetEnabled(true); }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // The rest positions by battle order.
    static constexpr std::array<engine::Vec3, 4> kRestPositions{
        engine::Vec3{0.0f, 300.0f, 0.0f}, engine::Vec3{0.0f, 100.0f, 0.0f}, engine::Vec3{0.0f, -100.0f, 0.0f},
        engine::Vec3{0.0f, -300.0f, 0.0f}};

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
