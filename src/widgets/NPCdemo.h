#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "widgets/MoveWaypoint.h"

namespace game {

// The spawner of the town walkers: from time to time it sends a free walker on its route dressed as
// a random joined guild member; the more members, the busier the town. Its randomness is cosmetic
// and has a generator of its own, so the game's seeded sequence never moves with it.
class NPCdemo : public engine::Component {
public:
    std::vector<engine::Ref<MoveWaypoint>> Sets;
    float CountCheck = 0.0f;

    // Reseeds the walkers' own generator (tests).
    void SeedWalkers(std::uint32_t seed) { random_.seed(seed); }

protected:
    void Start() override;
    void Update() override;

private:
    float RandomFloat(float min, float max);
    int RandomInt(int count);
    std::minstd_rand random_{20261226u};
};

}  // namespace game
