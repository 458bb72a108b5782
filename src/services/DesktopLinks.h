#pragma once

#include <string>
#include <vector>

#include "services/Links.h"

namespace services {

// Opens addresses with the desktop's opener (xdg-open by default), started directly with an
// argument list, never through a shell, so nothing in the address is ever run as a command.
class DesktopLinks : public Links {
public:
    // `opener` is the program and its leading arguments; the address is added last.
    explicit DesktopLinks(std::vector<std::string> opener = {"xdg-open"});

    bool OpenUrl(std::string_view url) override;
    void Quit() override;
    bool QuitRequested() const override { return quit_; }

private:
    std::vector<std::string> opener_;
    bool quit_ = false;
};

}  // namespace services
