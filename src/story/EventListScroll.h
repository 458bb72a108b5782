#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace game {

// The replay list's scrolling: a drag on the rows moves them up and down between the top of the
// list and its last row.
class EventListScroll : public engine::Component, public engine::IDragHandler {
public:
    // The scrolled content (the rows' parent) and where it rests.
    engine::Ref<engine::RectTransform> myContents;
    float RestY = 0.0f;
    // The height of the list's window, in canvas units.
    float VisibleHeight = 1000.0f;

    void OnDrag(const engine::PointerEventData& data) override;

protected:
    void OnEnable() override;
};

}  // namespace game
