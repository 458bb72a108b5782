#pragma once

#include "engine/Screen.h"
#include "engine/ui/ScreenKeyboard.h"

namespace testing_support {

// Sets the screen size for a test (by default 1080 x 1920, so that canvas units are screen pixels)
// and puts the default size back afterwards, closing any on-screen keyboard the test left open.
struct ScopedScreen {
    explicit ScopedScreen(int width = 1080, int height = 1920) { engine::Screen::SetSize(width, height); }
    ~ScopedScreen() {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
        engine::ScreenKeyboard::Reset();
    }
    ScopedScreen(const ScopedScreen&) = delete;
    ScopedScreen& operator=(const ScopedScreen&) = delete;
};

}  // namespace testing_support
