#include "engine/Random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The stream is fixed, so the seed alone decides the sequence.
constexpr std::uint64_t kIncrement = (54ULL << 1) | 1ULL;

struct Pcg32 {
    std::uint64_t state = 0;

    void Seed(std::uint32_t seed) {
        state = 0;
        Step();
        state += seed;
        Step();
    }

    std::uint32_t Step() {
        const std::uint64_t old = state;
        state = old * kMultiplier + kIncrement;
        const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rot = static_cast<std::uint32_t>(old >> 59U);
        return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
    }
};

std::uint32_t SystemSeed() {
    std::uint32_t seed =
        static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= device();
    } catch (...) {
        // The time alone is enough for an unseeded game.
    }
    return seed;
}

Pcg32& Generator() {
    static Pcg32 generator = [] {
        Pcg32 g;
        g.Seed(SystemSeed());
        return g;
    }();
    return generator;
}

// Uniform in [0, span) without modulo bias: draws that fall in the short last block of 2^32 are
// rejected. That block (2^32 mod span draws) is shorter than span, so a draw of at least span is
// kept without working out its length: the division for it is only paid for the rare low draws.
std::uint32_t Below(std::uint32_t span) {
    for (;;) {
        const std::uint32_t r = Generator().Step();
        if (r >= span || r >= (0U - span) % span) return r % span;
    }
}

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().Seed(seed);
}

std::uint32_t Random::Next() {
    return Generator().Step();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) {
        Log::Once(LogLevel::Warning, "Random.nonfinite",
                  "Random: float range with a non-finite end, using min");
        return min;
    }
    if (min == max) return min;
    const float lo = min < max ? min : max;
    const float hi = min < max ? max : min;
    // Computed in double so a wide range cannot overflow; the clamp keeps rounding inside the ends.
    const double v = static_cast<double>(min) + (static_cast<double>(max) - min) * Value();
    const auto f = static_cast<float>(v);
    return f < lo ? lo : (f > hi ? hi : f);
}

// 2^24 + 1 equally likely steps from 0 to 1, every one exact in a float.
float Random::Value() {
    constexpr std::uint32_t kSteps = 1U << 24U;
    return static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
}

}  // namespace engine
