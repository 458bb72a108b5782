/*
 * Slides the content within fixed bounds and hides rows that do not fit the window whole. The
 * content's y links the two: enabling resets it, a drag changes it, and LateUpdate reads it to
 * place the rows.
 */
#include "story/EventListScroll.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace game {

void EventListScroll::OnEnable() {
    if (engine::RectTransform* content = myContents.get())
        content->SetAnchoredPosition({content->anchoredPosition().x, RestY});
}

void EventListScroll::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* content = myContents.get();
    const engine::Canvas* canvas = object().GetComponentInParent<engine::Canvas>();
    if (content == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0.0f) return;
    // Content 1700 high in a window of 1000 gives 700 of travel; shorter content gives 0, which
    // pins it at RestY.
    const float travel = std::max(0.0f, content->sizeDelta().y - VisibleHeight);
    const float y = content->anchoredPosition().y + data.delta.y / canvas->scaleFactor();
    content->SetAnchoredPosition({content->anchoredPosition().x, std::clamp(y, RestY, RestY + travel)});
}

void EventListScroll::LateUpdate() {
    const engine::RectTransform* content = myContents.get();
    const engine::Object* list = ListRoot.get();
    if (content == nullptr || list == nullptr) return;
    const float offset = content->anchoredPosition().y - RestY;
    for (std::size_t i = 0; i < list->childCount(); ++i) {
        engine::Object* row = list->GetChild(i);
        const float y = row->transform().localPosition().y + offset;
        // A row at -100 with half height 62 spans -38 to -162 and shows; scrolled up by 50, its
        // top reaches 12 and the whole row hides.
        const bool inside = y + RowHalfHeight <= 0.0f && y - RowHalfHeight >= -VisibleHeight;
        for (engine::Graphic* g : row->GetComponentsInChildren<engine::Graphic>(true)) {
            if (g->enabled() != inside) g->SetEnabled(inside);
        }
    }
}

}  // namespace game
