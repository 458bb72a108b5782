#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The replay list's scrolling: a drag on the rows moves them up and down between the top of the
// list and its last row; rows outside the list's window are not drawn (nor pressed), so they never
// cover the title or the buttons below.
class EventListScroll : public engine::Component, public engine::IDragHandler {
public:
    // The scrolled content (the rows' parent) and where it rests.
    engine::Ref<engine::RectTransform> myContents;
    float RestY = 0.0f;
    // The height of the list's window, in canvas units.
    float VisibleHeight = 1000.0f;
    // The rows' parent, inside the content.
    engine::Ref<engine::Object> ListRoot;
    // Half a row's height, in canvas units.
    float RowHalfHeight = 62.0f;

    void OnDrag(const engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace game
