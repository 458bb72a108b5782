/*
 * Keeps the option widgets, the PlayerData record and the preference store in step. Set copies the
 * record into the widgets; after that Update polls the sliders through updateUI, which writes a
 * moved slider back to the record and the store. The buttons work the other way round: they change
 * the record first, then redraw their labels and save. The reset goes through a box whose typed
 * word CheckResetConfirm compares before it touches the progress.
 */
#include "screens/OptionMenu.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {

namespace {

using screen_switch::SetText;

// Sets the flag only when it differs, because updateUI calls this on every update.
void Switch(const engine::Ref<engine::Image>& image, bool on) {
    if (image && image->enabled() != on) image->SetEnabled(on);
}

// Null until the services are installed. Callers then still change the record and the screen but
// skip the saving.
services::PreferenceStore* Preferences() {
    return services::Services::Installed() ? &services::Services::preferences() : nullptr;
}

}  // namespace

std::string OptionMenu::Percent(float value) {
    // The small addition guards against float rounding before the cut: a product of 28.99999 still
    // shows 29%, while 28.9 stays 28%.
    return std::to_string(static_cast<int>(std::floor(value * 100.0f + 1e-4f))) + "%";
}

std::string OptionMenu::ResetConfirmWord() {
    return GameManager::Str(kResetWordText);
}

void OptionMenu::WriteLabels() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    // The text ids run downwards with the mode: 0 gives 388, 1 gives 387 and 2 gives 386.
    // Button_Cloud uses the same formula, so both must change together.
    SetText(Text_CloudSave, GameManager::Str(388 - player->useCloudSave));
    // Languages 0 to 2 map to the texts 391 to 393.
    SetText(Text_Language, GameManager::Str(391 + player->Language));
    SetText(Text_MoveBackground, GameManager::Str(player->tiltEnable ? 385 : 388));
    SetText(Text_ResetHint, GameManager::Str(kResetHintText, ResetConfirmWord()));
}

void OptionMenu::Set() {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    // The sliders take the record's volumes before updateUI runs below. In the other order
    // updateUI would read the old slider positions as a change by the player and overwrite the
    // record.
    if (Slider_Music) Slider_Music->SetValueWithoutNotify(player->MusicVolume);
    if (Slider_Sound) Slider_Sound->SetValueWithoutNotify(player->SoundVolume);
    SetText(Text_Music, Percent(player->MusicVolume));
    SetText(Text_Sound, Percent(player->SoundVolume));
    WriteLabels();
    updateUI();
}

void OptionMenu::Update() {
    if (PlayerData::one) updateUI();
}

void OptionMenu::updateUI() {
    PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    Switch(Back_CloudSave, player->useCloudSave > 0);
    Switch(Back_MoveBackground, player->tiltEnable);
    if (Slider_Sound) SetText(Text_Sound, Percent(Slider_Sound->value()));
    services::PreferenceStore* prefs = Preferences();
    // The record doubles as the last value seen, so a slider at rest writes nothing to the store.
    // A moved one updates label, record, store and the playing music in the same pass.
    if (Slider_Music && Slider_Music->value() != player->MusicVolume) {
        const float v = Slider_Music->value();
        SetText(Text_Music, Percent(v));
        player->MusicVolume = v;
        if (prefs != nullptr) prefs->SetFloat("MusicVolume", v);
        if (const GameManager* gm = GameManager::one.get(); gm != nullptr && gm->myBGM)
            gm->myBGM->SetVolume(v);
        engine::Log::Debug("Save MusicVolume");
    }
    if (Slider_Sound && Slider_Sound->value() != player->SoundVolume) {
        const float v = Slider_Sound->value();
        SetText(Text_Sound, Percent(v));
        player->SoundVolume = v;
        if (prefs != nullptr) prefs->SetFloat("SoundVolume", v);
    }
}

// Does nothing without services or a network. The mode goes 0, 1, 2, 1, 2: once cloud saving has
// been chosen, this button never returns it to 0.
void OptionMenu::Button_Cloud() {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr || !services::Services::Installed()) return;
    if (services::Services::device().Reachability() == services::NetworkReachability::NotReachable) return;
    // Must come before the increment, since only the old value 0 tells that no mode was chosen
    // yet.
    if (player->useCloudSave == 0) player->LoginDevice();
    if (gm != nullptr) gm->PlaySound(11);
    player->useCloudSave += 1;
    if (player->useCloudSave > 2) player->useCloudSave = 1;
    SetText(Text_CloudSave, GameManager::Str(388 - player->useCloudSave));
    services::Services::preferences().SetInt("useCloudSave", player->useCloudSave);
}

// Steps through the languages 0, 1, 2 and back to 0. The labels are rewritten last, after the
// language and the fonts have changed.
void OptionMenu::Button_Language() {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr) return;
    if (gm != nullptr) gm->PlaySound(11);
    player->Language += 1;
    if (player->Language > 2) player->Language = 0;
    player->SaveLanguage();
    if (gm != nullptr) gm->SetFonts();
    WriteLabels();
    if (services::PreferenceStore* prefs = Preferences())
        prefs->SetInt("tiltEnable", player->tiltEnable ? 1 : 0);
}

// Only the label changes here; the back image follows in the next updateUI. The store keeps the
// flag as 1 or 0.
void OptionMenu::Button_Tilt() {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr) return;
    if (gm != nullptr) gm->PlaySound(11);
    player->tiltEnable = !player->tiltEnable;
    SetText(Text_MoveBackground, GameManager::Str(player->tiltEnable ? 385 : 388));
    if (services::PreferenceStore* prefs = Preferences())
        prefs->SetInt("tiltEnable", player->tiltEnable ? 1 : 0);
}

void OptionMenu::Button_Reset() {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(25);
    if (ResetConfirmBox) ResetConfirmBox->SetActive(!ResetConfirmBox->activeSelf());
}

void OptionMenu::CloseConfirmBox() {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(32);
    if (confirmInput) confirmInput->SetText({});
    if (ResetConfirmBox) ResetConfirmBox->SetActive(false);
}

// The word is looked up at the moment of the press and must match the typed text exactly. Either
// way the box closes; a mismatch only plays a sound and leaves the progress alone.
void OptionMenu::CheckResetConfirm() {
    GameManager* gm = GameManager::one.get();
    const std::string word = ResetConfirmWord();
    // An empty or missing word never lets an empty field wipe the progress.
    const bool confirmed = !word.empty() && confirmInput && confirmInput->text() == word;
    if (confirmed) {
        if (gm != nullptr) gm->PlaySound(15);
        if (PlayerData* player = PlayerData::one.get()) player->ResetSave();
    } else if (gm != nullptr) {
        gm->PlaySound(32);
    }
    if (ResetConfirmBox) ResetConfirmBox->SetActive(false);
}

}  // namespace game
