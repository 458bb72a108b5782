#include "screens/NewCharaMenu.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "screens/CharaInfoPopup.h"

namespace game {

namespace {

void Scale(engine::Component* c, float x, float y) {
    if (c != nullptr) c->transform().SetLocalScale({x, y, 1.0f});
}

void Scale(engine::Component* c, float s) {
    if (c != nullptr) c->transform().SetLocalScale({s, s, s});
}

}  // namespace

void NewCharaMenu::Reset(int CharaNum) {
    if (CharaNum > 0) myIndex = CharaNum;
    Scale(LightCore.get(), 0.0f);
    for (const engine::Ref<engine::Image>& beam : LightBeams)
        Scale(beam.get(), 0.0f);
    Scale(myTitle.get(), 0.0f);
    Scale(myName.get(), 0.0f);
    if (myCharacter) myCharacter->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    const GameManager* gm = GameManager::one.get();
    const auto row = gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->Row(CharaNum) : nullptr;
    if (row == nullptr) return;
    if (myName) myName->SetText(row->Name());
    if (myDesc) myDesc->SetText(row->Description());
    if (engine::PictureRef picture = myCharacter ? FindPicture(gm->HeroSpriteData, row->Image) : nullptr)
        myCharacter->SetPicture(std::move(picture));
}

void NewCharaMenu::Play(int CharaNum) {
    Reset(CharaNum);
    if (const GameManager* gm = GameManager::one.get(); gm != nullptr && gm->myBGM) gm->myBGM->Stop(1.0f);
    StartRoutine(PlayGatcha());
    StartRoutine(PlayTitle());
    StartRoutine(StartLightBeam(0.5f));
}

void NewCharaMenu::CheckData() {
    if (CharaInfoPopup* popup = Popup.get()) popup->SetData(true, false, false, myIndex);
}

// Each phase sets its value for the clock u, waits a frame and then adds the frame's time: a
// frame longer than a phase ends it at once, and the last value set stays.
engine::Routine NewCharaMenu::PlayGatcha() {
    // This wait matches the 1.0 given to Stop in Play, so the reveal track starts when that second
    // is over.
    co_await engine::WaitSeconds(1.0);
    if (const GameManager* gm = GameManager::one.get(); gm != nullptr && gm->myBGM)
        gm->myBGM->Play(kRevealTrack);
    Scale(LightCore.get(), 0.0f);
    for (float u = 0.0f; u < 0.2f; u += engine::Time::deltaTime()) {
        Scale(LightCore.get(), 6.0f * u);
        co_await engine::NextFrame();
    }
    // The loop ends before drawing u = 0.2, so the full 1.2 is set here by hand.
    Scale(LightCore.get(), 1.2f);
    for (float u = 0.0f; u < 3.0f; u += engine::Time::deltaTime()) {
        // Over 3 s the core settles from 1.2 towards 1.0 while the picture fades in: at u = 1.5
        // the scale is 1.1 and the alpha 0.5.
        Scale(LightCore.get(), 1.2f - 0.2f * u / 3.0f);
        if (myCharacter) myCharacter->SetColor({1.0f, 1.0f, 1.0f, u / 3.0f});
        co_await engine::NextFrame();
    }
}

engine::Routine NewCharaMenu::PlayTitle() {
    co_await engine::WaitSeconds(1.4);
    // Part 0 is the title and part 1 the name. Each grows for 0.2 s and bounces for 0.2 s, so the
    // name starts about 2.8 s into the reveal.
    for (int part = 0; part < 2; ++part) {
        if (part == 1) {
            co_await engine::WaitSeconds(1.0);
        }
        for (float u = 0.0f; u < 0.2f; u += engine::Time::deltaTime()) {
            Scale(part == 0 ? static_cast<engine::Component*>(myTitle.get()) : myName.get(), 5.0f * u);
            co_await engine::NextFrame();
        }
        for (float u = 0.0f; u < 0.2f; u += engine::Time::deltaTime()) {
            // Half a sine wave: the scale is 1.0 at u = 0, peaks at 1.2 at u = 0.1 and is back
            // near 1.0 at u = 0.2.
            Scale(part == 0 ? static_cast<engine::Component*>(myTitle.get()) : myName.get(),
                  1.0f + 0.2f * std::sin(5.0f * std::numbers::pi_v<float> * u));
            co_await engine::NextFrame();
        }
    }
}

engine::Routine NewCharaMenu::StartLightBeam(float dur) {
    co_await engine::WaitSeconds(1.0);
    // The beams head for 2.0 wide and 1.5 high; with dur 0.5, u = 0.25 gives 1.0 by 0.75. A dur of
    // 0 skips the loop, so nothing is divided by it.
    for (float u = 0.0f; u < dur; u += engine::Time::deltaTime()) {
        for (const engine::Ref<engine::Image>& beam : LightBeams)
            Scale(beam.get(), 2.0f * u / dur, 1.5f * u / dur);
        co_await engine::NextFrame();
    }
}

}  // namespace game
