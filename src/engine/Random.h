#pragma once

#include <cmath>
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
// The draws are inline: a caller's constant range folds its division and its checks away.
class Random {
public:
    static void Seed(std::uint32_t seed);
    static std::uint32_t Next();
    static int Range(int min, int max) {
        if (max <= min) return min;
        const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
        return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
    }
    static float Range(float min, float max) {
        if (!std::isfinite(min) || !std::isfinite(max)) return NonFinite(min);
        if (min == max) return min;
        const float lo = min < max ? min : max;
        const float hi = min < max ? max : min;
        // Computed in double so a wide range cannot overflow; the clamp keeps rounding inside the
        // ends.
        const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Value();
        const auto f = static_cast<float>(v);
        return f < lo ? lo : (f > hi ? hi : f);
    }
    // 2^24 + 1 equally likely steps from 0 to 1, every one exact in a float.
    static float Value() {
        constexpr std::uint32_t kSteps = 1U << 24U;
        return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
    }

private:
    // Uniform in [0, span) without modulo bias: draws that fall in the short last block of 2^32
    // are rejected. That block (2^32 mod span draws) is shorter than span, so a draw of at least
    // span is kept without working out its length: the division for it is only paid for the rare
    // low draws.
    static std::uint32_t Below(std::uint32_t span) {
        for (;;) {
            const std::uint32_t r = Next();
            if (r >= span || r >= (0U - span) % span) return r % span;
        }
    }
    static float NonFinite(float min);  // logs once, gives min
};

}  // namespace engine
