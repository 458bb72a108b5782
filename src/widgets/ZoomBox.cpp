#include "widgets/ZoomBox.h"

#include <cmath>
#include <numbers>

#include "engine/Input.h"
#include "flow/GameManager.h"
#include "widgets/MessageManager.h"
#include "widgets/PhaseClock.h"

namespace game {
namespace {

void SetBackdrop(bool on) {
    GameManager* gm = GameManager::one.get();
    if (MessageManager* m = gm == nullptr ? nullptr : gm->myMessage.get()) m->SetBalckScreen = on;
}

}  // namespace

void ZoomBox::Start() {
    // The state the zoom-in starts from.
    isActive = false;
    SetScale(0.0f);
}

void ZoomBox::Update() {
    // Whatever the depth: an open pop-up answers the back key itself, also under a message box.
    if (!engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (GameManager* gm = GameManager::one.get(); gm != nullptr && gm->GameState == GS::Smite) {
        gm->GameState = GS::Guild;
        gm->UpdateUIPanel();
    }
    Finish();
}

void ZoomBox::Activate(int Depth) {
    myDepth = Depth;
    if (Depth > 0) {
        if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = Depth;
    }
    isActive = false;
    SetBackdrop(true);
    StopRoutine(corZoomOut_);
    corZoomOut_ = {};
    SetScale(0.0f);
    object().SetActive(true);
    StopRoutine(corZoomIn);
    corZoomIn = StartRoutine(ZoomIn());
}

void ZoomBox::Finish() {
    // A second close while shrinking would restart the shrink from full size; the box closes once.
    if (!isActive || closing()) return;
    StopRoutine(corZoomIn);
    corZoomIn = {};
    corZoomOut_ = StartRoutine(ZoomOut());
}

engine::Routine ZoomBox::ZoomIn() {
    PhaseClock clock;
    for (float t = 0.0f; t < kGrowSeconds; t = clock.Elapsed()) {
        SetScale(5.0f * t);
        co_await engine::NextFrame();
    }
    isActive = true;
    clock.Restart();
    for (float t = 0.0f; t < kBounceSeconds; t = clock.Elapsed()) {
        SetScale(1.0f + 0.2f * std::sin(5.0f * std::numbers::pi_v<float> * t));
        co_await engine::NextFrame();
    }
    // The bounce curve is back at 1 here; end there rather than just above it.
    SetScale(1.0f);
    corZoomIn = {};
}

engine::Routine ZoomBox::ZoomOut() {
    SetBackdrop(false);
    PhaseClock clock;
    for (float t = 0.0f; t < kShrinkSeconds; t = clock.Elapsed()) {
        SetScale(1.0f - 5.0f * t);
        co_await engine::NextFrame();
    }
    isActive = false;
    corZoomOut_ = {};
    if (myDepth > 0) {
        if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 0;
    }
    object().SetActive(false);
}

void ZoomBox::SetScale(float s) {
    transform().SetLocalScale({s, s, s});
}

}  // namespace game
