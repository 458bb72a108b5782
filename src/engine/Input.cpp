/*
 * Queues key, pointer and text events as they are fed and turns them into per-frame state when
 * BeginFrame runs. The Feed functions only append to one list, and the getters read only what the
 * last BeginFrame or Reset left, so an event fed in mid-frame stays invisible until the next
 * BeginFrame. Held flags and the pointer position carry over from frame to frame, while the down
 * and up flags, the event list and the text are rebuilt each time. All of it lives in one
 * function-local static with no lock.
 */
#include "engine/Input.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

struct Fed {
    enum class Kind { KeyDown, KeyUp, Pointer, Text };
    Kind kind;
    Key key = Key::Escape;
    PointerEvent pointer{PointerEvent::Kind::Move, {}};
    std::string text;
};

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

struct InputState {
    std::vector<Fed> fed;
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vec2 pointer{};
    std::vector<PointerEvent> events;
    std::string text;
};

InputState& S() {
    static InputState s;
    return s;
}

std::size_t Index(Key k) {
    // A key outside the enum's range, Key::Count included, falls back to slot 0, which is Escape,
    // so the arrays are never indexed past their end.
    return static_cast<std::size_t>(k) < kKeys ? static_cast<std::size_t>(k) : 0;
}

}  // namespace

void Input::FeedKeyDown(Key key) {
    S().fed.push_back(Fed{Fed::Kind::KeyDown, key});
}
void Input::FeedKeyUp(Key key) {
    S().fed.push_back(Fed{Fed::Kind::KeyUp, key});
}
void Input::FeedPointerDown(Vec2 p) {
    S().fed.push_back(Fed{Fed::Kind::Pointer, Key::Escape, {PointerEvent::Kind::Press, p}});
}
void Input::FeedPointerUp(Vec2 p) {
    S().fed.push_back(Fed{Fed::Kind::Pointer, Key::Escape, {PointerEvent::Kind::Release, p}});
}
void Input::FeedPointerMove(Vec2 p) {
    S().fed.push_back(Fed{Fed::Kind::Pointer, Key::Escape, {PointerEvent::Kind::Move, p}});
}
void Input::FeedText(const std::string& utf8) {
    S().fed.push_back(Fed{Fed::Kind::Text, Key::Escape, {PointerEvent::Kind::Move, {}}, utf8});
}

void Input::BeginFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = false;
    s.pointerUp = false;
    s.events.clear();
    s.text.clear();
    std::vector<Fed> fed;
    // The swap empties the shared queue before the events are applied, so each event counts in one
    // frame only.
    fed.swap(s.fed);
    for (const Fed& f : fed) {
        switch (f.kind) {
            case Fed::Kind::KeyDown:
                // Down is set only on a change from not held, so a repeated KeyDown for a held key
                // gives no second press. A KeyDown and KeyUp fed for the same frame set both flags
                // and leave held false.
                if (!s.held[Index(f.key)]) s.down[Index(f.key)] = true;
                s.held[Index(f.key)] = true;
                break;
            case Fed::Kind::KeyUp:
                if (s.held[Index(f.key)]) s.up[Index(f.key)] = true;
                s.held[Index(f.key)] = false;
                break;
            case Fed::Kind::Pointer:
                s.pointer = f.pointer.position;
                if (f.pointer.kind == PointerEvent::Kind::Press) {
                    s.pointerDown = true;
                    s.pointerHeld = true;
                } else if (f.pointer.kind == PointerEvent::Kind::Release) {
                    s.pointerUp = true;
                    s.pointerHeld = false;
                }
                s.events.push_back(f.pointer);
                break;
            case Fed::Kind::Text:
                s.text += f.text;
                break;
        }
    }
}

void Input::Reset() {
    S() = InputState{};
}

bool Input::GetKey(Key key) {
    return S().held[Index(key)];
}
bool Input::GetKeyDown(Key key) {
    return S().down[Index(key)];
}
bool Input::GetKeyUp(Key key) {
    return S().up[Index(key)];
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pointerHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointerDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointerUp;
}
Vec2 Input::mousePosition() {
    return S().pointer;
}
int Input::touchCount() {
    // The frame of the release still counts as one touch, even though held is already false by
    // then.
    return S().pointerHeld || S().pointerUp ? 1 : 0;
}
const std::vector<PointerEvent>& Input::pointerEvents() {
    return S().events;
}
const std::string& Input::textTyped() {
    return S().text;
}

}  // namespace engine
