#pragma once

#include <cstdint>
#include <random>

namespace game {

// A seed for a widget's own look-only jitter, apart from the game's seeded sequence: each call a
// new one, from one system draw per program (a system draw per widget is slow to make).
inline std::uint32_t LooseSeed() {
    static std::minstd_rand seeds{std::random_device{}()};
    return static_cast<std::uint32_t>(seeds());
}

}  // namespace game
