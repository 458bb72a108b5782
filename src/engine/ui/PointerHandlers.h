#pragma once

#include "engine/MathTypes.h"

namespace engine {

class Object;

// What a pointer handler is told. Positions in screen pixels, origin at the bottom left.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    Vec2 delta;  // since the last event of this press
    bool dragging = false;
    Object* hit = nullptr;      // the topmost element under the pointer, null over nothing
    Object* pressed = nullptr;  // the object that took the press
};

// Interfaces a component implements to take pointer events. An event goes to the topmost element
// under the pointer that takes pointer events, and from there up to the first object with a live
// component implementing the event's interface; every such component on that object gets it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// A press and release on the same object without the pointer travelling past the drag threshold.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

// The drag target is found from the pressed element when the press begins; a drag begins once the
// pointer has travelled past the threshold.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

// Sent to the element under the pointer where a drag ends.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& data) = 0;
};

// The selected object is the one that took the last press; it hears when that changes.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace engine
