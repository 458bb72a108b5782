#pragma once

#include <cstdint>

namespace engine {

// The game's one random generator (PCG32, our own code, so a seed gives the same sequence on every
// platform and compiler). Until Seed is called it starts from a seed taken from the system.
//
// The range rule:
//   Range(int min, int max)     - integer in [min, max): the upper bound is EXCLUDED; min when max <= min.
//   Range(float min, float max) - float in [min, max]: BOTH ends are included; min when max == min,
//                                 and a value between the two when max < min.
//   Value()                     - float in [0, 1], both ends included.
// A design rule such as "5 to 99 inclusive" is therefore Range(5, 100) for integers.
//
// Main thread only.
class Random {
public:
    static void Seed(std::uint32_t seed);
    static std::uint32_t Next();
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
};

}  // namespace engine
