#pragma once

#include <string>

#include "battle/Character.h"
#include "data/StageSet.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// An enemy fighter: one per enemy slot, set up from the current stage row.
class Enemy : public Character {
public:
    engine::Ref<engine::Text> NameLabel;
    engine::Ref<engine::Text> HPLabel;
    engine::Ref<engine::Image> HPFill;
    engine::Ref<engine::Image> HPHighLight;
    engine::RoutineHandle corDie;

    Enemy();

    // The formation spot (x, y) of battle order `order` in a stage of `count` enemies.
    static engine::Vec2 Formation(int count, int order);
    // The MonsterFamily that a kill of a monster row of a race counts for; 0 for none.
    static int MonsterFamily(int row, int race);
    // The EnemyId that slot `slot` of a stage row fights with (draws for the row's Random mode).
    static int DrawEnemyId(const StageSet& row, int slot);
    // The last-hit rule: true when the last kill by killer (null when the slot holds none) wins.
    static bool LastHitRule(const Character* killer);

    void SetPosition(bool isInstant) override;
    void Initialize() override;
    void UpdateUI() override;
    void Die(int hitter) override;
    void InitializeZombie(CharacterSet Target, int level, engine::Vec3 StartPosition) override;

    engine::Routine doDie();

private:
    void BindBar(bool big);

    // What the HP read-out was last given: written again only when the number changes or something
    // else wrote over it, since the bar is refreshed every frame.
    long long shownHP_ = -1;
    std::string shownHPText_;
};

}  // namespace game
