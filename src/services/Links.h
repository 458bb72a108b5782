#pragma once

#include <string_view>

namespace services {

// Leaving the game: opening an outside web page and quitting.
class Links {
public:
    virtual ~Links() = default;
    // Opens an http or https address in the desktop's browser. Anything else is refused and
    // logged. True when the opener was started.
    virtual bool OpenUrl(std::string_view url) = 0;
    // Asks the program to end cleanly; the main loop ends at the end of the frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace services
