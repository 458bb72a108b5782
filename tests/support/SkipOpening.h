#pragma once

#include "engine/Input.h"
#include "flow/GameManager.h"

namespace testing_support {

// A fresh profile first plays the opening story. Called once a frame by a scripted player, this
// presses the back key now and then while the story plays, which turns skip on and answers the
// name entry, as a player in a hurry would. True while the story is still playing.
inline bool SkipOpening(const game::GameManager& gm, int frame) {
    if (gm.GameState != game::GS::Event) return false;
    if (frame % 30 == 0) engine::Input::FeedKeyDown(engine::Key::Escape);
    if (frame % 30 == 2) engine::Input::FeedKeyUp(engine::Key::Escape);
    return true;
}

}  // namespace testing_support
