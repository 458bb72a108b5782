#include "widgets/UIcontrol.h"

#include "widgets/PanelControl.h"
#include "widgets/PhaseClock.h"

namespace game {

void UIcontrol::OnEnable() {
    if (!Initialized) Initialize();
    // A hidden panel that comes back with its parent stays shrunk: growing it would show a panel
    // that was switched off (its switch-off was dropped when the parent went off first).
    const PanelControl* panel = GetComponent<PanelControl>();
    if (playAuto && (panel == nullptr || !panel->StandsHidden())) StartRoutine(PlayEnable());
}

void UIcontrol::Start() {
    if (!Initialized) Initialize();
}

void UIcontrol::Initialize() {
    // Takes the current place as the shown one, so it must run once, before anything moves the
    // element. At x 100 with delta 30 the start is 70; a second run from there would yield 70 and
    // 40.
    FinalPosition = transform().localPosition();
    StartPosition = FinalPosition - delta;
    if (getAutoComponent) {
        myImages.clear();
        myTexts.clear();
        for (engine::Image* i : object().GetComponentsInChildren<engine::Image>())
            myImages.emplace_back(i);
        for (engine::Text* t : object().GetComponentsInChildren<engine::Text>())
            myTexts.emplace_back(t);
    }
    Initialized = true;
}

void UIcontrol::Reset() {
    // A panel may reset its elements before it is activated, so this can come before the first
    // OnEnable.
    if (!Initialized) Initialize();
    // A simple element has no transition to start: shrinking it here would leave it invisible,
    // since its show only switches the drawing back on.
    if (SimpleActive) return;
    if (Moves()) transform().SetLocalPosition(StartPosition);
    if (changeScale) transform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void UIcontrol::Fade(bool OnOff) {
    if (SimpleActive) {
        for (const auto& i : myImages)
            if (i) i->SetEnabled(OnOff);
        for (const auto& t : myTexts)
            if (t) t->SetEnabled(OnOff);
        return;
    }
    // A running transition of the other direction is left to end; the later one sets the final state.
    if (OnOff) {
        // Restarts a show already in progress, so that two of them do not write the same element.
        StopRoutine(CorEnable);
        CorEnable = StartRoutine(PlayEnable());
    } else {
        StopRoutine(CorDisable);
        CorDisable = StartRoutine(PlayDisable());
    }
}

// Replaces alpha only; each image and text keeps its own colour.
void UIcontrol::SetAlpha(float a) {
    for (const auto& i : myImages) {
        if (!i) continue;
        engine::Color c = i->color();
        c.a = a;
        i->SetColor(c);
    }
    for (const auto& t : myTexts) {
        if (!t) continue;
        engine::Color c = t->color();
        c.a = a;
        t->SetColor(c);
    }
}

engine::Routine UIcontrol::PlayEnable() {
    co_await engine::WaitSeconds(delay);
    // Created after the delay, so that the wait does not count towards the transition.
    PhaseClock clock;
    for (float t = 0.0f; t < duration; t = clock.Elapsed()) {
        const float r = t / duration;
        if (Moves()) transform().SetLocalPosition(StartPosition + (FinalPosition - StartPosition) * r);
        if (changeScale) transform().SetLocalScale({r, r, r});
        if (changeAlpha) SetAlpha(r);
        co_await engine::NextFrame();
    }
    // The loop leaves at the first t not below duration and so never draws r = 1; the end state is
    // set here. With a duration of 0 the loop and its division are skipped and the element appears
    // at once.
    if (Moves()) transform().SetLocalPosition(FinalPosition);
    if (changeScale) transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Completed like position and scale, so that a shown element is fully opaque.
    if (changeAlpha) SetAlpha(1.0f);
    // The routine is about to finish, so its handle is dropped and a later Fade has no ended
    // routine to stop.
    CorEnable = {};
}

engine::Routine UIcontrol::PlayDisable() {
    co_await engine::WaitSeconds(delay);
    PhaseClock clock;
    for (float t = 0.0f; t < duration; t = clock.Elapsed()) {
        // Mirrors PlayEnable: at a quarter of the duration scale and alpha are 0.75.
        const float r = t / duration;
        if (Moves()) transform().SetLocalPosition(FinalPosition + (StartPosition - FinalPosition) * r);
        if (changeScale) transform().SetLocalScale({1.0f - r, 1.0f - r, 1.0f - r});
        if (changeAlpha) SetAlpha(1.0f - r);
        co_await engine::NextFrame();
    }
    if (changeScale) transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    CorDisable = {};
}

}  // namespace game
