#include "story/EventListScroll.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace game {

void EventListScroll::OnEnable() {
    if (engine::RectTransform* content = myContents.get())
        content->SetAnchoredPosition({content->anchoredPosition().x, RestY});
}

void EventListScroll::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* content = myContents.get();
    const engine::Canvas* canvas = object().GetComponentInParent<engine::Canvas>();
    if (content == nullptr || canvas == nullptr || canvas->scaleFactor() <= 0.0f) return;
    const float travel = std::max(0.0f, content->sizeDelta().y - VisibleHeight);
    const float y = content->anchoredPosition().y + data.delta.y / canvas->scaleFactor();
    content->SetAnchoredPosition({content->anchoredPosition().x, std::clamp(y, RestY, RestY + travel)});
}

}  // namespace game
