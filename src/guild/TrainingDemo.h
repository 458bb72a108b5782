#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

namespace game {

// The training scene: the guild master and the partner run into each other for a number of bouts;
// every collision adds to the experience result and may raise the partner's affection.
class TrainingDemo : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::SpriteRenderer> Hero;
    engine::Ref<engine::SpriteRenderer> Partner;
    engine::Ref<engine::SpriteRenderer> HeroShadow;
    engine::Ref<engine::SpriteRenderer> PartnerShadow;
    engine::Ref<engine::Object> ResultUI;
    engine::Ref<engine::Image> ExpFill;
    engine::Ref<engine::Image> LoveFill;
    engine::Ref<engine::Text> ExpText;
    engine::Ref<engine::Text> LoveText;

    int myPartner = 0;
    engine::Vec3 PlayerPos{};
    engine::Vec3 PartnerPos{};
    float MaxResult = 40.0f;
    float ExpResult = 0.0f;
    int AddedFaction = 0;

    // Prepares the scene for the guild master's picture and the partner's picture and row.
    void Set(int playerImage, int partnerImage, int partnerNum);
    // Plays the bouts; ends in the game manager's TrainingResult.
    void Play();
    engine::Routine Crash();

    // The number of bouts for an affection, before the rare doubling: 3 to bound - 1.
    static int BoutBound(int affection);
    // The longest approach of one bout, in game seconds.
    static constexpr float kMaxApproachSeconds = 4.0f;

private:
    void ShowReadouts();
    // The layout's positions are taken at the first Set, once the content has linked the sprites.
    bool remembered_ = false;
};

}  // namespace game
