#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"
#include "guild/Actor.h"

namespace game {

class GameManager;
class PlayerData;

// The gift and proposal scene: the guild master walks in, the partner appears, the two meet, and
// the outcome (an affection gain, a marriage or a refusal) is applied and saved.
class Giftdemo : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<Actor> Hero;
    engine::Ref<Actor> Partner;
    engine::Vec3 PlayerPos{};
    engine::Vec3 PartnerPos{};
    int myPartner = 0;
    bool isPropose = false;
    bool doFade = false;

    // How far a play has come; the back key settles according to it.
    enum class Phase { Idle, Animating, Accepting, Decided };
    Phase phase = Phase::Idle;

    void Set(int playerImage, int partnerImage, int partnerNum, bool Propose);
    void Play();
    // The scene routine, started on this component when the Gift state is entered.
    engine::Routine DoPlay();

    // The back key: settles the outcome at most once and always ends through the closing step.
    void Cancel();

    // The proposal's acceptance roll: a random 0 to 99 less 15 per refusal; accepted below 40.
    static bool ProposalAccepted(int roll);

protected:
    void Start() override;

private:
    void Remember();
    engine::Routine GiftOutcome();
    engine::Routine ProposeOutcome();
    // The accepted proposal's steps after its fade (notice to new roster), the common end's
    // record part, without waits.
    void FinishAccepted(bool scene);
    // The refused proposal: the refusal counts, affection falls, the notice, the common end.
    void Refuse(GameManager& gm, PlayerData& p, int& affection, const std::string& name);
    void CommonEnd();
    // Clears the cover when the acceptance darkened it, then ends the gift.
    void Close();
    void SettleAtOnce();

    bool remembered_ = false;
    engine::RoutineHandle fadeIn_;
    GameManager* Manager() const;
};

}  // namespace game
