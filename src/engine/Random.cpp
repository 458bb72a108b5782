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

}  // namespace

void Random::Seed(std::uint32_t seed) {
    Generator().Seed(seed);
}

std::uint32_t Random::Next() {
    return Generator().Step();
}

float Random::NonFinite(float min) {
    Log::Once(LogLevel::Warning, "Random.nonfinite", "Random: float range with a non-finite end, using min");
    return min;
}

}  // namespace engine
