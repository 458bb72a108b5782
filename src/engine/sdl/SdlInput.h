#pragma once

#include "engine/Runtime.h"

namespace engine::sdl {

class SdlRenderer;

// The window's event pump, run before each frame's input is applied: the left mouse button is the
// pointer (and the single touch), keys go to engine::Input (Escape and the Android back key are the
// back key), typed text goes to the on-screen keyboard, which switches SDL's text entry on while it
// is open. Attached to a runtime for its lifetime, which must end before the runtime's.
class SdlInput : public FrameSystem {
public:
    SdlInput(Runtime& runtime, const SdlRenderer& renderer);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void OnPoll() override;
    // The window was closed.
    bool quitRequested() const { return quit_; }

private:
    Runtime& runtime_;
    const SdlRenderer& renderer_;
    bool quit_ = false;
    bool textInput_ = false;
};

}  // namespace engine::sdl
