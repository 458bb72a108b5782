#pragma once

#include <memory>
#include <string>

namespace game {

class CharacterSet;
class CharacterData;

// What the progress record asks of the main scene: the game manager's sounds, read-outs, notices
// and fades, and the guild hall's status texts and refreshes. Every call does nothing while the
// game manager (or the link it goes through) is missing, so the record also works in the start
// scene.
namespace main_scene {

void PlaySound(int num);
void UpdatePlayerIssue();
// The guild hall's gold and smite texts.
void ShowHallGold(int gold);
void ShowHallSmite(int now, int max);
// The guild hall redraws its slots from the record (which makes the current class current again)
// and focuses a slot.
void RefreshHall();
void FocusHall(int slot);
// A newly drawn hero class waits for its reveal (its level-up notices are held back).
bool NewClassWaitsForReveal();
// Row `index` of the hero-class table, or null.
std::shared_ptr<const CharacterSet> HeroClassRow(int index);
// The guild-member table, or null.
const CharacterData* MemberTable();
// A notice with one OK button and no callback, queued behind any open box.
void ShowNotice(std::string title, std::string text, int iconNum);
// The new-achievement mark on the achievements button.
void ShowAchievementAlarm();
// Darkens the screen over `seconds`.
void FadeIn(float seconds);

}  // namespace main_scene
}  // namespace game
