/*
 * Keeps one mission row in step with the player's choice of stage. SetItem does the filling:
 * special rows take numbered texts and may update their screen's heading, while a campaign row
 * fits its level to the area's table and shows that stage's name and monsters. The buttons and the
 * drag move playLevel between 0 and the lower of Limit and LastStage, then call ApplyLevel, which
 * saves it, chooses the row and redraws it. The drag is armed by the pointer events and followed
 * in Update.
 */
#include "screens/MissionItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/StageData.h"
#include "data/StageManager.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/MissionMenu.h"

namespace game {

namespace {

MissionMenu* CampaignScreen() {
    GameManager* gm = GameManager::one.get();
    return gm != nullptr ? gm->myMissionMenu.get() : nullptr;
}

MissionMenu* SpecialScreen() {
    GameManager* gm = GameManager::one.get();
    return gm != nullptr ? gm->mySpecialMissionMenu.get() : nullptr;
}

// The monster's name in the player's language; empty for a row the table lacks.
std::string MonsterName(int row) {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !gm->BossCharaData) return {};
    const auto set = gm->BossCharaData->Row(row);
    return set ? set->Name() : std::string();
}

}  // namespace

// Sunday comes in as 0 and gives (0 + 6) % 7 = 6; Monday comes in as 1 and gives 0.
int MissionItem::Weekday() {
    // DateTime counts from Sunday; the rows count from Monday.
    return (engine::Clock::Now().DayOfWeek() + 6) % 7;
}

void MissionItem::Awake() {
    ScreenRateX = static_cast<float>(engine::Screen::width()) / 1080.0f;
    currentDay = Weekday();
    Special = 0;
}

StageData* MissionItem::AreaTable() const {
    const GameManager* gm = GameManager::one.get();
    return gm != nullptr && gm->Stages ? gm->Stages->AreaTable(Index) : nullptr;
}

// Stages count from 0, so a table of 10 gives 9. A missing or empty table gives 0, which leaves
// nothing to step to.
int MissionItem::LastStage() const {
    const StageData* table = AreaTable();
    return table != nullptr ? std::max(table->StageDataTotal() - 1, 0) : 0;
}

// The highest stage the row can be stepped to, itself included. An area without an entry gives 0,
// which holds stepping at the first stage.
int MissionItem::Limit() const {
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr || Index < 0 || Index >= static_cast<int>(player->StageLimit.size())) return 0;
    return player->StageLimit[static_cast<std::size_t>(Index)];
}

// Relies on SetItem having checked the manager and set Special, which picks the heading text. Each
// special row that is filled clears the campaign choice, but only the chosen one goes on to write
// the heading.
void MissionItem::FinishSpecialFill() {
    GameManager* gm = GameManager::one.get();
    gm->nowArea = -1;
    if (Index != gm->nowSpecialArea) return;
    MissionMenu* screen = SpecialScreen();
    if (screen == nullptr) return;
    if (screen->Title && Title) screen->Title->SetText(Title->text());
    if (screen->Description) screen->Description->SetText(GameManager::Str(330 + Special));
    screen->SetMission(Index);
}

void MissionItem::SetItem(int Level) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    if (isWeekEvent) {
        playLevel = 1;
        // Read again on each fill, since the date may have moved on since Awake.
        currentDay = Weekday();
        if (Title) Title->SetText(GameManager::Str(323 + currentDay));
        if (Description) Description->SetText(GameManager::Str(347 + currentDay));
        // Event rows use their Index here, and weekdays start at 2: Monday gives 2 and Sunday 8,
        // so the heading uses strings 332 to 338.
        Special = currentDay + 2;
        FinishSpecialFill();
        return;
    }
    if (isEventMenu) {
        playLevel = 1;
        if (Title) Title->SetText(GameManager::Str(321 + Index));
        if (Description) Description->SetText(GameManager::Str(345 + Index));
        Special = Index;
        FinishSpecialFill();
        return;
    }
    const StageData* table = AreaTable();
    const int count = table != nullptr ? table->StageDataTotal() : 0;
    playLevel = std::max(Level, 0);
    // A level past the end becomes the last stage: 12 in a table of 10 gives 9. Without a table
    // the level is 0 and no stage is found, so the row's texts stay as they were.
    if (playLevel >= count) playLevel = std::max(count - 1, 0);
    const auto stage = table != nullptr ? table->Stage(playLevel) : nullptr;
    if (stage) {
        if (Title) Title->SetText(stage->StageName());
        std::string line = GameManager::Str(163) + MonsterName(stage->Mob1);
        for (int mob : {stage->Mob2, stage->Mob3, stage->Mob4})
            if (mob > 0) line += ", " + MonsterName(mob);
        if (Description) Description->SetText(line);
        const MissionMenu* campaign = CampaignScreen();
        if (myIcon && campaign != nullptr) myIcon->SetPicture(campaign->Icons[stage->isBoss ? 1 : 0]);
    }
    if (ButtonPrev) ButtonPrev->object().SetActive(playLevel > 0);
    // The lower bound wins: with a Limit of 4 and a last stage of 9, the button shows on levels 0
    // to 3 and is hidden from 4 on.
    if (ButtonNext) ButtonNext->object().SetActive(playLevel < LastStage() && playLevel < Limit());
    if (gm->nowArea == Index) {
        if (MissionMenu* campaign = CampaignScreen()) {
            // SetMission reads this row's playLevel, so the level has to be fitted to the table
            // before this point.
            campaign->SetMission(Index);
            if (campaign->Title && Title) campaign->Title->SetText(Title->text());
        }
    }
}

void MissionItem::Tab() {
    // Refilling first means the title copied to the heading below is current, for instance after
    // the weekday has changed.
    SetItem(playLevel);
    MissionMenu* screen = nullptr;
    if (isSpecialRow()) {
        screen = SpecialScreen();
        if (screen != nullptr) {
            screen->SetMission(Index);
            if (screen->Description) screen->Description->SetText(GameManager::Str(330 + Special));
        }
    } else {
        screen = CampaignScreen();
        if (screen != nullptr) screen->SetMission(Index);
    }
    if (screen != nullptr && screen->Title && Title) screen->Title->SetText(Title->text());
}

void MissionItem::ApplyLevel() {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player != nullptr && Index >= 0 && Index < static_cast<int>(player->RecentStage.size())) {
        // Stored per area, so that MissionMenu::ResetMissionItems can bring the row back at this
        // stage.
        player->RecentStage[static_cast<std::size_t>(Index)] = playLevel;
        player->SaveStage();
    }
    // Makes this row's area the current one, so that the SetItem call after it also updates the
    // screen's heading.
    if (MissionMenu* campaign = CampaignScreen()) campaign->SetMission(Index);
    SetItem(playLevel);
    if (gm != nullptr) {
        gm->nowStage = playLevel;
        gm->nowArea = Index;
    }
}

void MissionItem::PrevButton() {
    if (isSpecialRow() || playLevel <= 0) return;
    --playLevel;
    ApplyLevel();
}

void MissionItem::NextButton() {
    if (isSpecialRow() || playLevel >= LastStage() || playLevel >= Limit()) return;
    ++playLevel;
    ApplyLevel();
}

void MissionItem::OnPointerDown(const engine::PointerEventData& data) {
    isDragging = true;
    startLevel = recentLevel = playLevel;
    FirstPosition = data.position;
    recentX = data.position.x;
}

void MissionItem::OnPointerUp(const engine::PointerEventData& /*data*/) {
    isDragging = isDraggingReal = false;
}

void MissionItem::Update() {
    if (!isDragging || isSpecialRow()) return;
    const engine::Vec2 pointer = engine::Input::mousePosition();
    if (!isDraggingReal) {
        // The threshold grows with the screen: 40 at a width of 1080, 80 at 2160. Crossing it
        // restarts the measurement at the pointer, so the distance covered so far gives no steps.
        if (std::fabs(pointer.x - FirstPosition.x) > 40.0f * ScreenRateX) {
            isDraggingReal = true;
            startLevel = recentLevel = playLevel;
            FirstPosition = pointer;
            recentX = pointer.x;
        }
        return;
    }
    // At a width of 1080, moving 45 to the left gives 45 / 20, cut to 2 steps up; moving right
    // steps down. recentX stays put until a step is made, so slow movements add up.
    const int steps = static_cast<int>(ScreenRateX * (recentX - pointer.x) / 20.0f);
    if (steps != 0) {
        const int level = std::max(0, std::min({startLevel + steps, Limit(), LastStage()}));
        playLevel = level;
        recentX = pointer.x;
        // Level and position both restart here, so pulling beyond the last stage builds up nothing
        // that must be undone before the drag back takes effect.
        startLevel = level;
    }
    // Saving and redrawing wait for a real change of level instead of running on each frame of the
    // drag.
    if (playLevel != recentLevel) {
        ApplyLevel();
        recentLevel = playLevel;
    }
}

}  // namespace game
