/*
 * Adds frame time times Speed to scrollY and writes that height as the whole local position, so x
 * and z stay 0.
 */
#include "widgets/AutoScroll.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "flow/GameManager.h"

namespace game {

void AutoScroll::OnEnable() {
    scrollY = 0.0f;
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
}

void AutoScroll::Update() {
    scrollY += engine::Time::deltaTime() * Speed;
    transform().SetLocalPosition({0.0f, scrollY, 0.0f});
    // At Speed 10 a press starts to count after about 5 seconds.
    if (scrollY > MaxScroll || (engine::Input::GetMouseButtonDown(0) && scrollY > 50.0f)) Close();
}

void AutoScroll::Close() {
    scrollY = 0.0f;
    // Hidden before the state check, so the roll closes in any state.
    if (engine::Object* roll = object().parent()) roll->SetActive(false);
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr || gm->GameState != GS::Credit) return;
    gm->GameState = GS::SceneSelect;
    gm->UpdateUIPanel();
}

}  // namespace game
