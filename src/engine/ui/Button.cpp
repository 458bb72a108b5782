/*
 * Turns pointer callbacks into listener calls and a tint. ApplyTint picks the colour from the
 * current flags, so each change of state sets its flag before calling it. Clicks from code and
 * from the pointer both go through Click.
 */
#include "engine/ui/Button.h"

#include <utility>

namespace engine {

void Button::AddListener(std::function<void()> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::AddListener(std::function<void(int)> listener, int argument) {
    if (!listener) return;
    // Binding the argument here lets both kinds of listener share one list and one order.
    listeners_.push_back([fn = std::move(listener), argument] { fn(argument); });
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Drops a press in progress, so that turning the button on again does not show it pressed.
    if (!on) pressed_ = false;
    ApplyTint();
}

Graphic* Button::targetGraphic() const {
    // Once a target was set, even to null, the button's own graphic is no longer used.
    if (targetSet_) return target_.get();
    return GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* g) {
    // The graphic being let go returns to white, or it would keep the last tint.
    if (Graphic* old = targetGraphic()) old->SetTint(Color::White());
    target_ = g;
    targetSet_ = true;
    ApplyTint();
}

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    // A listener may add or remove listeners, or destroy the button.
    const std::vector<std::function<void()>> run = listeners_;
    for (const auto& fn : run)
        fn();
}

void Button::OnPointerDown(const PointerEventData& /*data*/) {
    pressed_ = interactable_;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData& /*data*/) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData& /*data*/) {
    Click();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic()) g->SetTint(Color::White());
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic();
    if (g == nullptr) return;
    if (!interactable_) {
        g->SetTint(kDisabledTint);
    } else if (pressed_) {
        g->SetTint(kPressedTint);
    } else {
        g->SetTint(Color::White());
    }
}

}  // namespace engine
