/*
 * Builds small canvas scenes for the UI tests and records the pointer events that reach them. A
 * test creates its elements under a parent with the helper functions, adds a recorder to those it
 * wants to watch, and compares the log it passed in. Several recorders can write to the same log,
 * told apart by the name each was given.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenKeyboard.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedScreen.h"

namespace ui_test {

using testing_support::ScopedScreen;

// Writes every pointer event it gets as "name:event" into a shared log.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public engine::IDropHandler {
public:
    // The log is kept by reference, so it must exist for as long as events can still reach this
    // component. The name is the recorder's own copy and need not match the object's.
    Recorder(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const engine::PointerEventData&) override { log_.push_back(name_ + ":down"); }
    void OnPointerUp(const engine::PointerEventData&) override { log_.push_back(name_ + ":up"); }
    void OnPointerClick(const engine::PointerEventData&) override { log_.push_back(name_ + ":click"); }
    void OnBeginDrag(const engine::PointerEventData&) override { log_.push_back(name_ + ":begin"); }
    void OnDrag(const engine::PointerEventData& d) override {
        // Logs just the y position, cut to a whole number: 1200.7 would read "drag@1200". Tests
        // that compare drags therefore move the pointer up or down.
        log_.push_back(name_ + ":drag@" + std::to_string(static_cast<int>(d.position.y)));
    }
    void OnEndDrag(const engine::PointerEventData&) override { log_.push_back(name_ + ":end"); }
    void OnDrop(const engine::PointerEventData&) override { log_.push_back(name_ + ":drop"); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// An element of `size` canvas units whose centre sits `centre` units from the parent's bottom left.
inline engine::Object& Element(engine::Runtime& rt, const std::string& name, engine::Object& parent,
                               engine::Vec2 centre, engine::Vec2 size) {
    engine::Object& o = rt.CreateObject(name, &parent);
    auto& r = o.AddComponent<engine::RectTransform>();
    // Both anchors on the parent's bottom left corner make the size delta the full size and the
    // anchored position a distance from that corner. With anchors apart, the parent's extent would
    // be added to the size.
    r.SetAnchors(engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.0f, 0.0f});
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(centre);
    return o;
}

inline engine::Image& ImageElement(engine::Runtime& rt, const std::string& name, engine::Object& parent,
                                   engine::Vec2 centre, engine::Vec2 size) {
    // Returns the image, not the object, because tests mostly set pictures or colours on it;
    // object() leads back to the object for adding more components or children.
    return Element(rt, name, parent, centre, size).AddComponent<engine::Image>();
}

}  // namespace ui_test
