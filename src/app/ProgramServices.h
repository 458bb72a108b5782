#pragma once

#include "app/AppOptions.h"

namespace app {

// The real services of the desktop program for the life of the object: the settings (the
// delivered ones, the profile's, then the command line's), and the stores, back-end, game
// services and device information kept in the profile folder.
class ProgramServices {
public:
    // With `keepNothing` the save and preference stores live in memory: for a battle run on a
    // throwaway profile.
    explicit ProgramServices(const AppOptions& options, bool keepNothing = false);
    ~ProgramServices();
    ProgramServices(const ProgramServices&) = delete;
    ProgramServices& operator=(const ProgramServices&) = delete;
};

}  // namespace app
