/*
 * Shows one of three logos and then hands over to the guild screen. Enabling the panel starts a
 * routine that picks the logo, waits, and sets the manager's next state after a tap or the time
 * limit.
 */
#include "flow/LogoPanel.h"

#include "engine/Input.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "services/Services.h"
#include "widgets/PhaseClock.h"

namespace game {

void LogoPanel::OnEnable() {
    StartRoutine(Play());
}

void LogoPanel::ShowLogo() {
    // 0 Korean, 1 English, 2 Japanese, as the language setting counts.
    int language = 1;
    if (services::Services::Installed()) {
        const services::PreferenceStore& prefs = services::Services::preferences();
        if (prefs.HasKey("Language")) {
            const int stored = prefs.GetInt("Language");
            // A stored number outside the three known ones falls back to English: 5 becomes 1.
            language = stored == 0 || stored == 2 ? stored : 1;
        } else {
            const services::DeviceLanguage device = services::Services::device().Language();
            if (device.name == "Japanese") language = 2;
            if (device.name == "Korean") language = 0;
        }
    }
    screen_switch::Show(LogoKor, language == 0);
    screen_switch::Show(LogoEng, language == 1);
    screen_switch::Show(LogoJap, language == 2);
}

engine::Routine LogoPanel::Play() {
    ShowLogo();
    co_await engine::WaitSeconds(kShowSeconds);
    // A tap on the frame the first second ends counts; one before it does not.
    PhaseClock waited;
    while (!engine::Input::GetMouseButtonDown(0) && waited.Elapsed() < kWaitSeconds)
        co_await engine::NextFrame();
    // Looked up only after the waits, as the manager may have gone by then.
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) co_return;
    gm->FadeOut(0.5f);
    // The state changes before UpdateUIPanel is called, so the panels are updated for the guild.
    gm->GameState = GS::Guild;
    gm->UpdateUIPanel();
}

}  // namespace game
