/*
 * Turns pointer positions or direct calls into a value from 0 to 1 and moves the fill and handle
 * anchors to match. Pointer events pass through SetFromPointer to SetValue, which stores and shows
 * the value before it calls the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <utility>

namespace engine {

void Slider::SetValue(float v) {
    const float old = value_;
    SetValueWithoutNotify(v);
    if (value_ == old) return;
    // Runs over a copy, so a listener may add or clear listeners without invalidating the loop.
    const std::vector<std::function<void(float)>> run = listeners_;
    for (const auto& fn : run)
        fn(value_);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Slider::AddListener(std::function<void(float)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& data) {
    SetFromPointer(data.position);
}
void Slider::OnDrag(const PointerEventData& data) {
    SetFromPointer(data.position);
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!interactable_) return;
    const Rect r = RectTransform::RectOf(object());
    // Guards the division below. With min.x -50 and width 200, a local x of 50 gives 0.5.
    if (r.size.x <= 0.0f) return;
    const Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, 0.0f});
    SetValue((local.x - r.min.x) / r.size.x);
}

void Slider::UpdateVisuals() {
    if (RectTransform* f = fill_.get()) f->SetAnchorMax({value_, f->anchorMax().y});
    if (RectTransform* h = handle_.get()) {
        h->SetAnchorMin({value_, h->anchorMin().y});
        h->SetAnchorMax({value_, h->anchorMax().y});
    }
}

}  // namespace engine
