/*
 * Carries requests from the game's progress over to the running game manager and its guild menu.
 * The objects are looked up through GameManager::one on every call and no pointer is kept between
 * calls, so a manager that is gone is noticed at the next call. Commands are skipped when a link
 * is missing, while lookups hand back null or false, which callers have to test.
 */
#include "progress/MainSceneLinks.h"

#include <utility>

#include "data/CharacterData.h"
#include "data/CharacterSet.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "widgets/MessageManager.h"

namespace game::main_scene {

namespace {

// Tests both links in turn, so one null test is enough for callers; a manager without a guild menu
// looks the same as no manager.
GuildMenu* Hall() {
    GameManager* manager = GameManager::one.get();
    return manager == nullptr ? nullptr : manager->myGuildMenu.get();
}

}  // namespace

void PlaySound(int num) {
    if (GameManager* manager = GameManager::one.get()) manager->PlaySound(num);
}

void UpdatePlayerIssue() {
    if (GameManager* manager = GameManager::one.get()) manager->UpdatePlayerIssue();
}

void ShowHallGold(int gold) {
    GuildMenu* hall = Hall();
    if (hall != nullptr && hall->Gold) hall->Gold->SetText("x " + std::to_string(gold));
}

void ShowHallSmite(int now, int max) {
    GuildMenu* hall = Hall();
    if (hall != nullptr && hall->Smite)
        hall->Smite->SetText("x " + std::to_string(now) + " / " + std::to_string(max));
}

void RefreshHall() {
    if (GuildMenu* hall = Hall()) hall->UpdateGuild();
}

void FocusHall(int slot) {
    if (GuildMenu* hall = Hall()) hall->SetFocusCharacter(slot);
}

// False also covers the case without a manager, so nothing is held back then.
bool NewClassWaitsForReveal() {
    const GameManager* manager = GameManager::one.get();
    return manager != nullptr && manager->NewCharaNum != 0;
}

std::shared_ptr<const CharacterSet> HeroClassRow(int index) {
    const GameManager* manager = GameManager::one.get();
    const CharacterData* table = manager == nullptr ? nullptr : manager->HeroCharaData.get();
    return table == nullptr ? nullptr : table->Row(index);
}

const CharacterData* MemberTable() {
    const GameManager* manager = GameManager::one.get();
    return manager == nullptr ? nullptr : manager->NPCCharaData.get();
}

void ShowNotice(std::string title, std::string text, int iconNum) {
    GameManager* manager = GameManager::one.get();
    MessageManager* messages = manager == nullptr ? nullptr : manager->myMessage.get();
    // Tested before the strings are moved, because the log line still needs the title.
    if (messages == nullptr) {
        engine::Log::Warning("Progress: no message box service for \"" + title + "\"");
        return;
    }
    messages->SetMessage(std::move(title), std::move(text), iconNum, 0, nullptr);
}

void ShowAchievementAlarm() {
    GameManager* manager = GameManager::one.get();
    if (manager != nullptr && manager->AchievementAlarm) manager->AchievementAlarm->SetActive(true);
}

void FadeIn(float seconds) {
    if (GameManager* manager = GameManager::one.get()) manager->FadeIn(seconds);
}

}  // namespace game::main_scene
