#pragma once

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace game {

// The logo screen, on the Logo state's panel: shows the logo in the player's language and, after
// a second, goes on to the guild at the first tap or after two minutes. Hiding the panel ends it.
class LogoPanel : public engine::Component {
public:
    engine::Ref<engine::Object> LogoKor;
    engine::Ref<engine::Object> LogoEng;
    engine::Ref<engine::Object> LogoJap;

    static constexpr double kShowSeconds = 1.0;
    static constexpr double kWaitSeconds = 120.0;

protected:
    void OnEnable() override;

private:
    engine::Routine Play();
    void ShowLogo();
};

}  // namespace game
