#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Template.h"

namespace game {

// The projectile templates, indexed by ProjectileCode. Entries 0 (the lightning line) and 22 (the
// buff line) carry a Thunder instead of a Projectile.
class ProjectileManager : public engine::Component {
public:
    std::vector<engine::Template> Projectiles;

    static constexpr int kLightningLine = 0;
    static constexpr int kBuffLine = 22;

    // Entry code, or null (logged once) when the list has no such template.
    const engine::Template* Entry(int code) const;
};

}  // namespace game
