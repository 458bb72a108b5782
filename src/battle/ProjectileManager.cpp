/*
 * Looks up a projectile template by code, treating a negative code, one past the end and an empty
 * slot alike.
 */
#include "battle/ProjectileManager.h"

#include <string>

#include "engine/Log.h"

namespace game {

const engine::Template* ProjectileManager::Entry(int code) const {
    if (code < 0 || static_cast<std::size_t>(code) >= Projectiles.size() ||
        !Projectiles[static_cast<std::size_t>(code)]) {
        const std::string what = "Projectile template " + std::to_string(code);
        engine::Log::Once(engine::LogLevel::Warning, what,
                          "No " + what + " (the list has " + std::to_string(Projectiles.size()) + ")");
        return nullptr;
    }
    // Points into the vector, so it must not be kept across a change to Projectiles.
    return &Projectiles[static_cast<std::size_t>(code)];
}

}  // namespace game
