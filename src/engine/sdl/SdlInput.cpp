/*
 * Drains SDL's event queue into engine::Input on each OnPoll. Text entry is first brought in line
 * with the on-screen keyboard, so the events of this poll are handled under the new state. Pointer
 * positions pass through the renderer's WindowToScreen, which turns window positions into canvas
 * ones before Input gets them. The renderer is held by reference and must stay alive as long as
 * OnPoll can run.
 */
#include "engine/sdl/SdlInput.h"

#include <SDL.h>

#include <optional>

#include "engine/Input.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/ScreenKeyboard.h"

namespace engine::sdl {
namespace {

// Works on key codes, which follow the keyboard layout. A key without a counterpart gives nullopt,
// and OnPoll drops it.
std::optional<Key> KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

SdlInput::SdlInput(Runtime& runtime, const SdlRenderer& renderer) : runtime_(runtime), renderer_(renderer) {
    // SDL starts with text entry on; it is on only while a keyboard is open.
    SDL_StopTextInput();
    runtime_.AddSystem(this);
}

SdlInput::~SdlInput() {
    runtime_.RemoveSystem(this);
}

void SdlInput::OnPoll() {
    const bool wantText = ScreenKeyboard::visible();
    // SDL is called on a change alone; textInput_ holds the state last asked for.
    if (wantText != textInput_) {
        textInput_ = wantText;
        if (wantText) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_QUIT:
                // This is just a note for quitRequested: the rest of the queue is still read, and
                // the flag stays set.
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Input::FeedPointerDown(renderer_.WindowToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Input::FeedPointerUp(renderer_.WindowToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                Input::FeedPointerMove(renderer_.WindowToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_KEYDOWN:
                if (const std::optional<Key> k = KeyOf(e.key.keysym.sym)) {
                    if (e.key.repeat != 0) {
                        // Held Backspace keeps deleting; other keys count once per press.
                        if (*k != Key::Backspace) break;
                        // A release goes in before the press so that the repeat reads as a new
                        // press: one press and two repeats give down, up, down, up, down.
                        Input::FeedKeyUp(*k);
                    }
                    Input::FeedKeyDown(*k);
                }
                break;
            case SDL_KEYUP:
                if (const std::optional<Key> k = KeyOf(e.key.keysym.sym)) Input::FeedKeyUp(*k);
                break;
            case SDL_TEXTINPUT:
                // Text still queued from before the keyboard closed is dropped.
                if (textInput_) Input::FeedText(e.text.text);
                break;
            default:
                break;
        }
    }
}

}  // namespace engine::sdl
