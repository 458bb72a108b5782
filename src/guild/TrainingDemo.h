#pragma once

#include "engine/Component.h"

namespace game {

// The training scene. Skeleton: what the game manager calls; the guild subsystem fills it in.
class TrainingDemo : public engine::Component {
public:
    // Prepares the scene for the guild master's picture and the partner's picture and row.
    void Set(int playerImage, int partnerImage, int partnerNum);
    // Plays the bouts.
    void Play();
};

}  // namespace game
