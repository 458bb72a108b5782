#include "widgets/PanelControl.h"

namespace game {

void PanelControl::Start() {
    TakeState();
}

void PanelControl::TakeState() {
    // Whichever comes first, the panel's first frame or its first switch: a panel hidden by the
    // game manager before its first frame must still count as shown.
    if (stateTaken_) return;
    stateTaken_ = true;
    isOn = isActiveAndEnabled();
}

void PanelControl::Fade(bool OnOff) {
    TakeState();
    if (OnOff == isOn) return;
    StopRoutine(deactive);
    deactive = {};
    if (getAutoComponent) {
        // Finds nothing while the panel is inactive: its elements then rely on their own playAuto.
        myUI.clear();
        for (UIcontrol* c : object().GetComponentsInChildren<UIcontrol>())
            myUI.emplace_back(c);
    }
    if (OnOff) {
        for (const auto& c : myUI)
            if (c) c->Reset();
        // Shown before the switch: the panel's own elements play their show as it comes on.
        isOn = true;
        object().SetActive(true);
    } else if (isActiveAndEnabled()) {
        deactive = StartRoutine(DelayDeactive(OffDelay));
    }
    for (const auto& c : myUI)
        if (c && c->isActiveAndEnabled()) c->Fade(OnOff);
    isOn = OnOff;
}

engine::Routine PanelControl::DelayDeactive(float delay) {
    co_await engine::WaitSeconds(delay);
    deactive = {};
    object().SetActive(false);
}

}  // namespace game
