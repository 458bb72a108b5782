#pragma once

#include <string>
#include <vector>

#include "battle/ColorBlinker.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The icons of the running shop buffs on the battle screen, one entry of each list per ShopBuff in
// the order of PlayerData.BuffTime: shown with the minutes left while the buff runs, blinking
// faster through its last minute.
class BuffUI : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> BuffIcons;
    std::vector<engine::Ref<ColorBlinker>> Blinker;
    std::vector<engine::Ref<engine::Text>> Countdown;

    // The countdown's text for the time left: its minutes component, 0 to 59.
    static std::string MinutesText(engine::TimeSpan left);
    // The blink speed in the last minute: 2 at one minute left, 9.5 at the end.
    static float BlinkSpeed(double secondsLeft);

protected:
    void Update() override;

private:
    void Show(std::size_t i, engine::DateTime until, engine::DateTime now);
    void Hide(std::size_t i);
};

}  // namespace game
