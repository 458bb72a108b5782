#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameManager.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedScreen.h"

namespace widgets_test {

using testing_support::ScopedScreen;

// A headless runtime with an interface canvas and a game manager. The manager sits on an inactive
// object: the widgets only read and write its fields, and its own start-up stays out of the way.
class WidgetScene : public ::testing::Test {
protected:
    ScopedScreen screen{1080, 1920};
    testing_support::HeadlessDriver driver;
    engine::EventSystem events{driver.runtime()};
    engine::Runtime& rt = driver.runtime();
    engine::Object& canvas = [this]() -> engine::Object& {
        engine::Object& c = rt.CreateObject("Canvas");
        c.AddComponent<engine::Canvas>();
        return c;
    }();
    game::GameManager& gm = [this]() -> game::GameManager& {
        engine::Object& o = rt.CreateObject("GameManager");
        o.SetActive(false);
        game::GameManager& m = o.AddComponent<game::GameManager>();
        game::GameManager::one = &m;
        return m;
    }();

    // Seconds of game time as whole frames of the driver.
    int Frames(double seconds) const { return static_cast<int>(seconds / driver.frameSeconds() + 0.5); }
};

}  // namespace widgets_test
