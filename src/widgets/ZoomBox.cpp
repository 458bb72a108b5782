#include "widgets/ZoomBox.h"

#include "engine/Input.h"
#include "flow/GameManager.h"
#include "widgets/BoxZoom.h"
#include "widgets/MessageManager.h"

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
    BoxZoom::SetScale(transform(), 0.0f);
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
    ShowBlocker(true);
    StopRoutine(corZoomOut_);
    corZoomOut_ = {};
    BoxZoom::SetScale(transform(), 0.0f);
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
    BoxZoom zoom = BoxZoom::Grow();
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    isActive = true;
    zoom = BoxZoom::Bounce();
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    corZoomIn = {};
}

engine::Routine ZoomBox::ZoomOut() {
    SetBackdrop(false);
    BoxZoom zoom = BoxZoom::Shrink(kShrinkSeconds);
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    isActive = false;
    corZoomOut_ = {};
    if (myDepth > 0) {
        if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 0;
    }
    ShowBlocker(false);
    object().SetActive(false);
}

void ZoomBox::OnDisable() {
    // However the box goes away, nothing stays blocked behind it.
    ShowBlocker(false);
}

void ZoomBox::ShowBlocker(bool on) {
    if (engine::Object* cover = Blocker.get(); cover != nullptr && cover->activeSelf() != on)
        cover->SetActive(on);
}

}  // namespace game
