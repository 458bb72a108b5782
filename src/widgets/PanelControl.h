#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "widgets/UIcontrol.h"

namespace game {

// Switches a screen's panel on and off with the transitions of its elements: showing resets and
// plays them in, hiding plays them out and deactivates the panel once they have had time to end.
class PanelControl : public engine::Component {
public:
    // How long a hidden panel stays active so that its elements can play their hide transition.
    float OffDelay = 1.0f;
    // Gather the elements anew at each switch (only those on active objects are found).
    bool getAutoComponent = true;
    std::vector<engine::Ref<UIcontrol>> myUI;
    // The panel's switch state; taken from the panel on its first frame or first switch.
    bool isOn = false;
    // The pending deactivation.
    engine::RoutineHandle deactive;

    // Shows (true) or hides (false) the panel.
    void Fade(bool OnOff);
    // Hidden yet still standing: its switch-off was dropped when a parent went off first, so the
    // panel comes back with its parent and must stay out of sight until it is shown again.
    bool StandsHidden() const { return stateTaken_ && !isOn; }
    engine::Routine DelayDeactive(float delay);

protected:
    void Start() override;

private:
    void TakeState();

    bool stateTaken_ = false;
};

}  // namespace game
