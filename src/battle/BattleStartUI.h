#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The stage banner at every battle start and dungeon floor: the stage's name over a line, fading
// in, then the battle music, the cover clearing and the fighters released, then fading out.
class BattleStartUI : public engine::Component {
public:
    engine::Ref<engine::Text> BattleStageName;
    engine::Ref<engine::Image> BattleStageLine;

    // Starts the banner on its own component; the caller activated the banner's object first.
    void Do();
    engine::Routine SetBattleStartUI();
    // Stops a running banner and hides it (the battle is left before it ended).
    void Cancel();

    // The banner's stage name for the battle being started.
    static std::string StageTitle();

private:
    void Show(float lineAlpha, engine::Vec3 lineScale, float nameAlpha);
    engine::RoutineHandle running_;
    engine::Ref<engine::Component> host_;
};

}  // namespace game
