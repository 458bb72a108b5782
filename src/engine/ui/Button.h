#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

// A button: a click on its element (or on an element below it) runs its listeners in the order
// they were added. A listener may take the int argument it was added with (the way a row of buttons
// shares one handler). A button that is not interactable ignores clicks and looks dimmed; a pressed
// one looks darker. The look is a tint on the target graphic: the image on the button's object
// unless another is set.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    void AddListener(std::function<void()> listener);
    void AddListener(std::function<void(int)> listener, int argument);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);

    // Runs the listeners as a click would (when interactable).
    void Click();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

    static constexpr Color kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTint();

    std::vector<std::function<void()>> listeners_;
    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> target_;
    bool targetSet_ = false;
};

}  // namespace engine
