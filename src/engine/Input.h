#pragma once

#include <string>
#include <vector>

#include "engine/MathTypes.h"

namespace engine {

enum class Key { Escape, Return, Backspace, Space, Tab, Left, Right, Up, Down, Count };

struct PointerEvent {
    enum class Kind { Press, Release, Move };
    Kind kind;
    Vec2 position;  // screen pixels, origin at the bottom left
};

// Input of the current frame. Back-ends (the SDL window, the headless test driver) feed events;
// the runtime applies them at the start of a frame, so everything read during a frame is stable.
// The mouse stands for the single touch, Escape for the back key.
class Input {
public:
    static void FeedKeyDown(Key key);
    static void FeedKeyUp(Key key);
    static void FeedPointerDown(Vec2 screenPosition);
    static void FeedPointerUp(Vec2 screenPosition);
    static void FeedPointerMove(Vec2 screenPosition);
    static void FeedText(const std::string& utf8);

    // Applies the events fed since the last frame.
    static void BeginFrame();
    static void Reset();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vec2 mousePosition();
    static int touchCount();
    static const std::vector<PointerEvent>& pointerEvents();  // this frame's, in order
    static const std::string& textTyped();                    // this frame's text entry
    static Vec3 acceleration() { return {}; }                 // no tilt sensor on a desktop
};

}  // namespace engine
