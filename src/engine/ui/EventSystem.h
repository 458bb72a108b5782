#pragma once

#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Delivers the frame's pointer presses, releases, clicks and drags to interface elements, and the
// frame's typing to the on-screen keyboard. The element that gets an event is the topmost one under
// the pointer (the last drawn) that takes pointer events; a full-screen image that takes them
// therefore blocks everything under it. Attached to a runtime for its lifetime, which must end
// before the runtime's.
class EventSystem : public FrameSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The latest event system made, or null.
    static EventSystem* current();

    void OnInput() override;

    // Pixels the pointer must travel from the press before a drag begins; a press that travels
    // that far is no longer a click.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The topmost element taking pointer events at a screen point, or null.
    static Graphic* Raycast(Vec2 screen);
    // True when the pointer is over an element that takes pointer events.
    bool IsPointerOverElement() const;
    bool pointerPressed() const { return pressing_; }
    Object* selected() const { return selected_.get(); }
    void SetSelected(Object* object);

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);

    Runtime& runtime_;
    EventSystem* previous_;
    float dragThreshold_ = 10.0f;

    bool pressing_ = false;
    bool dragging_ = false;
    bool clickEligible_ = false;
    PointerEventData data_;
    Ref<Object> hit_;
    Ref<Object> pressTarget_;  // gets the release
    Ref<Object> clickTarget_;
    Ref<Object> dragTarget_;
    Ref<Object> selected_;
};

}  // namespace engine
