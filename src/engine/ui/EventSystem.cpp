/*
 * Turns the frame's pointer events into handler calls on interface objects. OnInput lays out the
 * canvases, then feeds the events in order to Press, Move and Release, which share the state of a
 * single press. Press ray casts for the topmost graphic and fixes the targets for press, click and
 * drag by searching upwards from it; Move and Release send to those targets, wherever the pointer
 * has gone since. The targets are held as references and read again at each use, because a handler
 * may destroy objects.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScreenKeyboard.h"

namespace engine {
namespace {

EventSystem* g_current = nullptr;

template <class Handler>
bool HasHandler(const Object& o) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// The first object from `start` up to the root with a live component taking `Handler`.
template <class Handler>
Object* FindHandler(Object* start) {
    for (Object* o = start; o != nullptr; o = o->parent()) {
        // An object on its way out ends the search, so its events do not fall through to its
        // parents.
        if (o->IsDestroying()) return nullptr;
        if (HasHandler<Handler>(*o)) return o;
    }
    return nullptr;
}

// Calls `fn` on every live component of `target` taking `Handler`; failures are logged.
template <class Handler, class Fn>
void Execute(Object* target, Fn&& fn) {
    if (target == nullptr) return;
    // The handlers are gathered before the first call, since a handler may add or remove
    // components and so upset a walk over the live list.
    std::vector<Ref<Component>> comps;
    for (const auto& c : target->components()) {
        if (dynamic_cast<Handler*>(c.get()) != nullptr) comps.emplace_back(c.get());
    }
    for (Ref<Component>& ref : comps) {
        Component* c = ref.get();
        // Checked just before each call, because an earlier handler may have destroyed or disabled
        // this component.
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        try {
            fn(*dynamic_cast<Handler*>(c));
        } catch (const std::exception& e) {
            Log::Error("A pointer handler on '" + target->name() + "' failed: " + e.what());
        } catch (...) {
            Log::Error("A pointer handler on '" + target->name() + "' failed");
        }
    }
}

// Searches in the reverse of drawing order: the last child first, and an object's own graphics
// after all its children. The first match is therefore the one seen on top.
Graphic* RaycastTree(Object& o, Vec2 screen) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return nullptr;
    const auto& children = o.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* g = RaycastTree((*it)->object(), screen)) return g;
    }
    const auto& comps = o.components();
    for (auto it = comps.rbegin(); it != comps.rend(); ++it) {
        auto* g = dynamic_cast<Graphic*>(it->get());
        if (g != nullptr && g->isActiveAndEnabled() && g->raycastTarget() && g->ContainsScreenPoint(screen)) {
            return g;
        }
    }
    return nullptr;
}

}  // namespace

// Becomes the current system and remembers the one before it, which the destructor puts back if
// this one is still current.
EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime), previous_(g_current) {
    runtime_.AddSystem(this);
    g_current = this;
}

EventSystem::~EventSystem() {
    runtime_.RemoveSystem(this);
    if (g_current == this) g_current = previous_;
}

EventSystem* EventSystem::current() {
    return g_current;
}

Graphic* EventSystem::Raycast(Vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::RootCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (Graphic* g = RaycastTree((*it)->object(), screen)) return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverElement() const {
    // Hit tests depend on placed elements, and this may be called after something moved since the
    // last layout.
    Canvas::LayoutAll();
    return Raycast(Input::mousePosition()) != nullptr;
}

void EventSystem::SetSelected(Object* object) {
    Object* old = selected_.get();
    if (old == object) return;
    // Stored before the handlers run, so that one asking for the selection already sees the new
    // object.
    selected_ = object;
    Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::OnInput() {
    // Done once before the events, so that the first ray cast meets elements at their places for
    // this frame.
    Canvas::LayoutAll();
    ScreenKeyboard::Update();
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Kind::Press:
                Press(e.position);
                break;
            case PointerEvent::Kind::Move:
                Move(e.position);
                break;
            case PointerEvent::Kind::Release:
                Release(e.position);
                break;
        }
    }
}

void EventSystem::Press(Vec2 position) {
    if (pressing_) Release(data_.position);  // a press without its release: end the old one first
    Graphic* g = Raycast(position);
    Object* hit = g != nullptr ? &g->object() : nullptr;
    pressing_ = true;
    dragging_ = false;
    clickEligible_ = true;
    hit_ = hit;
    data_ = PointerEventData{position, position, {}, false, hit, nullptr};

    Object* down = FindHandler<IPointerDownHandler>(hit);
    Object* click = FindHandler<IPointerClickHandler>(hit);
    // The pressed object is the nearest one taking a press; without one it is the nearest taking a
    // click, then the nearest taking a release. It may differ from the click target, as when a
    // child takes the press and its parent the click.
    Object* pressed = down != nullptr ? down : click;
    if (pressed == nullptr) pressed = FindHandler<IPointerUpHandler>(hit);
    pressTarget_ = pressed;
    clickTarget_ = click;
    dragTarget_ = FindHandler<IDragHandler>(hit);
    data_.pressed = pressed;

    // Selection changes before the press is delivered, so the old object hears of its deselection
    // before the new one gets OnPointerDown. Pressing empty space clears the selection.
    SetSelected(pressed != nullptr ? pressed : hit);
    Execute<IPointerDownHandler>(down, [this](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(Vec2 position) {
    if (!pressing_) return;
    // The delta is taken against the previous event's position, so it must be worked out before
    // that is overwritten.
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pressed = pressTarget_.get();
    Graphic* g = Raycast(position);
    data_.hit = g != nullptr ? &g->object() : nullptr;
    const bool beyond = (position - data_.pressPosition).Length() >= dragThreshold_;
    // Moving back does not restore the click. With a threshold of 10, a move from (0, 0) to (6, 8)
    // has length 10 and already rules it out.
    if (beyond) clickEligible_ = false;
    // Needs a drag target that still exists; without one the move only costs the click.
    if (!dragging_ && beyond && dragTarget_) {
        dragging_ = true;
        data_.dragging = true;
        Execute<IBeginDragHandler>(dragTarget_.get(), [this](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    // Also runs for the move that began the drag, so OnBeginDrag is followed at once by the first
    // OnDrag.
    if (dragging_) Execute<IDragHandler>(dragTarget_.get(), [this](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(Vec2 position) {
    if (!pressing_) return;
    data_.delta = position - data_.position;
    data_.position = position;
    // Tested again here, as the release may be far from the press with no move event between them.
    if ((position - data_.pressPosition).Length() >= dragThreshold_) clickEligible_ = false;
    Graphic* g = Raycast(position);
    Object* hit = g != nullptr ? &g->object() : nullptr;
    data_.hit = hit;
    data_.pressed = pressTarget_.get();
    // Cleared before the handlers run, so the press already counts as over while they do.
    pressing_ = false;

    // The order is release, click, drop, end of drag. The release goes to the object that was
    // pressed, even when the pointer has left it.
    Execute<IPointerUpHandler>(pressTarget_.get(), [this](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    Object* click = clickTarget_.get();
    // The release must lead up to the same click handler as the press. Pressing a button's label
    // and releasing on its image still clicks; releasing on a neighbouring button does not.
    if (clickEligible_ && click != nullptr && FindHandler<IPointerClickHandler>(hit) == click) {
        Execute<IPointerClickHandler>(click, [this](IPointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    if (dragging_) {
        // The drop goes to whatever lies under the pointer, while the end of the drag goes to the
        // object being dragged, even if nothing took the drop.
        Execute<IDropHandler>(FindHandler<IDropHandler>(hit), [this](IDropHandler& h) { h.OnDrop(data_); });
        Execute<IEndDragHandler>(dragTarget_.get(), [this](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    dragging_ = false;
    data_.dragging = false;
    pressTarget_.reset();
    clickTarget_.reset();
    dragTarget_.reset();
    hit_.reset();
}

}  // namespace engine
