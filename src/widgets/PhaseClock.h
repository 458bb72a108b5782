#pragma once

#include <cstdint>

namespace game {

// Game time since a transition phase began, read from the runtime's whole-microsecond clock so
// that frame counts add up exactly: ten frames of 0.02 s are 0.2 s, where a float sum of the frame
// times would stop at 0.19999 and add an eleventh step.
class PhaseClock {
public:
    PhaseClock() { Restart(); }
    void Restart();
    // Scaled seconds since Restart.
    float Elapsed() const;

private:
    std::int64_t start_ = 0;
};

}  // namespace game
