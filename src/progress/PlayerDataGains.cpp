// Gold, smite points, experience and levels of the progress record.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <utility>

#include "data/CharacterSet.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "flow/GameManager.h"
#include "progress/MainSceneLinks.h"
#include "progress/PlayerData.h"
#include "progress/RecordCodes.h"

namespace game {

using engine::Log;

namespace {

constexpr int kSuperRichGold = 10000000;
constexpr int kGoldSound = 32;
constexpr int kLevelUpSound = 8;
// Text numbers for GameManager::Str; text 67 carries the [0] and [1] places that FinishLevelUp
// fills with class name and level.
constexpr int kLevelUpTitle = 66;
constexpr int kLevelUpText = 67;

// Callers add in 64 bits and narrow here, so a sum past the int range sticks at its end instead of
// overflowing.
int Saturated(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The experience that completes `level`; a level below 0 counts as 0, so a threshold is never
// below 50 and every resolution ends.
std::int64_t Threshold(int level) {
    // Widened before the multiplication, so a huge level cannot overflow: level 0 needs 50, level
    // 1 needs 100, level 10 needs 550.
    return static_cast<std::int64_t>(std::max(level, 0)) * 50 + 50;
}

}  // namespace

// ================================================================ gold

bool PlayerData::HaveGold(int num) const {
    if (!initialized) return false;
    return Gold >= num;
}

// Returns true only when the payment went through; a refusal changes and saves nothing. A price of
// 0 succeeds and still runs the save, the sound and the refresh.
bool PlayerData::ConsumeGold(int num) {
    if (!initialized) return false;
    if (num < 0) {
        // A negative price would pay the player; it can only come from a broken price.
        Log::Warning("Progress: a payment of " + std::to_string(num) + " gold is refused");
        return false;
    }
    // The balance is checked only for a real price, so a price of 0 passes even if Gold is below
    // 0; the next line then lifts it to 0.
    if (num > 0 && Gold < num) return false;
    Gold = std::max(Gold - num, 0);
    main_scene::ShowHallGold(Gold);
    PutInt("nGold", Gold);
    UploadData();
    main_scene::PlaySound(kGoldSound);
    main_scene::UpdatePlayerIssue();
    return true;
}

void PlayerData::GetGold(int num) {
    if (!initialized) return;
    // A negative num takes gold, but not below 0. At the top, 2147483000 + 1000 stays at
    // 2147483647.
    Gold = std::max(Saturated(static_cast<std::int64_t>(Gold) + num), 0);
    main_scene::ShowHallGold(Gold);
    PutInt("nGold", Gold);
    UploadData();
    main_scene::PlaySound(kGoldSound);
    main_scene::UpdatePlayerIssue();
    if (Gold >= kSuperRichGold) SetAchieveMent(achievementSuperRich);
}

void PlayerData::GetCash(int /*num*/) {
    if (!initialized) return;
    main_scene::UpdatePlayerIssue();
}

// ================================================================ smite

int PlayerData::GetSmite(int num) {
    if (!initialized || !GameManager::one) return 0;
    const std::int64_t missing = static_cast<std::int64_t>(maxSmite) - nowSmite;
    const int result = missing > 3 ? num : Saturated(missing);
    const std::int64_t points = static_cast<std::int64_t>(nowSmite) + num;
    // Held between 0 and maxSmite: 4 points plus 3 with a maximum of 5 gives 5. The upper limit is
    // applied first, so a negative maximum still ends at 0.
    nowSmite = Saturated(std::max<std::int64_t>(std::min<std::int64_t>(points, maxSmite), 0));
    main_scene::ShowHallSmite(nowSmite, maxSmite);
    SaveSmite();
    main_scene::UpdatePlayerIssue();
    return result;
}

// ================================================================ experience and levels

PlayerData::LevelSteps PlayerData::ResolveLevels(int level, int exp) const {
    // Works on copies and changes no field: the caller applies the gained levels and the leftover.
    // From level 1 with 250 experience and a higher cap, 100 and then 150 are paid, giving 2
    // levels and 0 left over.
    LevelSteps steps{0, std::max(exp, 0)};
    // Below the cap each level has its own threshold.
    while (steps.gained < INT_MAX) {
        const int reached = CappedLevelUp(level, steps.gained);
        if (reached >= MaxLevel) break;
        const std::int64_t threshold = Threshold(reached);
        if (steps.exp < threshold) return steps;
        steps.exp -= static_cast<int>(threshold);
        ++steps.gained;
    }
    // At the cap the threshold stays that of the cap, and each one passed counts once more.
    const std::int64_t threshold = Threshold(MaxLevel);
    // One division replaces a loop because the threshold no longer grows. With a cap of 10 it is
    // 550, so 1200 experience counts 2 more and leaves 100. These do not raise the level, but they
    // make gained positive, so callers still run GetLevel.
    const std::int64_t more = steps.exp / threshold;
    steps.gained = Saturated(static_cast<std::int64_t>(steps.gained) + more);
    steps.exp = static_cast<int>(steps.exp - more * threshold);
    return steps;
}

// The sum is made in 64 bits because num can be as large as INT_MAX. A level already above the cap
// comes back as the cap.
int PlayerData::CappedLevelUp(int level, int num) const {
    if (level >= MaxLevel) return MaxLevel;
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(level) + num, MaxLevel));
}

// Acts only on a level strictly above the cap. The experience is then kept one short of the
// threshold, so that it does not count as another level-up at the next resolution.
void PlayerData::CapClass(int& level, int& exp) const {
    if (level <= MaxLevel) return;
    level = MaxLevel;
    exp = static_cast<int>(std::clamp<std::int64_t>(exp, 0, Threshold(MaxLevel) - 1));
}

// Does no range check: callers must have validated cls. The level is raised to at least 1 before
// the record is encoded.
void PlayerData::StoreClassRecord(int cls) {
    if (ClassLevel[cls] <= 0) ClassLevel[cls] = 1;
    PutClassRecord(cls, false);
    UploadData();
}

void PlayerData::RefreshAfterExp() {
    main_scene::RefreshHall();
    main_scene::FocusHall(0);
    main_scene::UpdatePlayerIssue();
}

// Makes `index` the current class, loads its stored values into Level, nowExp and nextExp, and
// settles any level-up still contained in the stored experience. Without a level-up only memory
// changes; the save happens inside GetLevel.
void PlayerData::ResetExp(int index) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (!ValidIndex(index, ClassLevel.size(), "hero class")) return;
    Class = index;
    Level = ClassLevel[index];
    nowExp = std::max(ClassExp[index], 0);
    // A class at the cap keeps its stored experience (a full bar): no level-up is pending there.
    if (Level >= MaxLevel) {
        Level = MaxLevel;
        nextExp = static_cast<int>(Threshold(Level));
        ClassLevel[Class] = Level;
        ClassExp[Class] = nowExp;
        return;
    }
    const LevelSteps steps = ResolveLevels(Level, nowExp);
    // The leftover must be in nowExp before GetLevel runs, since GetLevel copies nowExp into
    // ClassExp and saves it. Otherwise the experience already spent on levels would be stored
    // again.
    nowExp = steps.exp;
    nextExp = static_cast<int>(Threshold(std::min(CappedLevelUp(Level, steps.gained), MaxLevel)));
    if (steps.gained > 0) GetLevel(steps.gained);
    CapClass(Level, nowExp);
    nextExp = static_cast<int>(Threshold(Level));
    ClassLevel[Class] = Level;
    ClassExp[Class] = nowExp;
}

void PlayerData::GetExp(int num) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (!ValidIndex(Class, ClassLevel.size(), "hero class")) return;
    nowExp = std::max(Saturated(static_cast<std::int64_t>(nowExp) + num), 0);
    const LevelSteps steps = ResolveLevels(Level, nowExp);
    nowExp = steps.exp;
    nextExp = static_cast<int>(Threshold(std::min(CappedLevelUp(Level, steps.gained), MaxLevel)));
    if (steps.gained > 0) {
        const bool outer = std::exchange(gainingExp_, true);
        GetLevel(steps.gained);
        gainingExp_ = outer;
    }
    CapClass(Level, nowExp);
    if (Level <= 0) Level = 1;
    nextExp = static_cast<int>(Threshold(Level));
    ClassLevel[Class] = Level;
    ClassExp[Class] = nowExp;
    StoreClassRecord(Class);
    RefreshAfterExp();
}

void PlayerData::GetExp(int classNum, int num) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (!ValidIndex(classNum, ClassLevel.size(), "hero class")) return;
    int& exp = ClassExp[classNum];
    exp = std::max(Saturated(static_cast<std::int64_t>(exp) + num), 0);
    const LevelSteps steps = ResolveLevels(ClassLevel[classNum], exp);
    exp = steps.exp;
    if (steps.gained > 0) {
        const bool outer = std::exchange(gainingExp_, true);
        GetLevel(classNum, steps.gained);
        gainingExp_ = outer;
    }
    CapClass(ClassLevel[classNum], ClassExp[classNum]);
    StoreClassRecord(classNum);
    if (classNum == Class) {
        // The working copies follow the record; the hall's refresh would read them back the same.
        Level = ClassLevel[classNum];
        nowExp = ClassExp[classNum];
        nextExp = static_cast<int>(Threshold(Level));
    }
    RefreshAfterExp();
}

// Expects nowExp to hold the leftover already, as it goes into the class record unchanged.
void PlayerData::GetLevel(int num) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (!ValidIndex(Class, ClassLevel.size(), "hero class")) return;
    Level = CappedLevelUp(Level, num);
    if (Level <= 0) Level = 1;
    nextExp = static_cast<int>(Threshold(Level));
    ClassLevel[Class] = Level;
    ClassExp[Class] = nowExp;
    FinishLevelUp(Class);
}

void PlayerData::GetLevel(int classNum, int num) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (!ValidIndex(classNum, ClassLevel.size(), "hero class")) return;
    ClassLevel[classNum] = CappedLevelUp(ClassLevel[classNum], num);
    FinishLevelUp(classNum);
}

void PlayerData::FinishLevelUp(int cls) {
    if (ClassLevel[cls] <= 0) ClassLevel[cls] = 1;
    const int level = ClassLevel[cls];
    if (cls == 0 && level >= 100) SetAchieveMent(achievementVeteranAdventurer);
    if (level > MaxLevelOfAll) {
        MaxLevelOfAll = level;
        if (level >= 50) SetAchieveMent(achievementFirstLevel50Destiny);
        if (level >= 10) SetAchieveMent(achievementFirstLevel10Destiny);
    }
    CheckCharaCount();
    if (!main_scene::NewClassWaitsForReveal()) {
        const std::shared_ptr<const CharacterSet> row = main_scene::HeroClassRow(cls);
        std::string text =
            engine::text::ReplaceAll(GameManager::Str(kLevelUpText), "[0]", row ? row->Class() : "");
        text = engine::text::ReplaceAll(std::move(text), "[1]", std::to_string(level));
        main_scene::ShowNotice(GameManager::Str(kLevelUpTitle), std::move(text), row ? row->Image : -1);
    }
    // During an experience gain the gain stores the class once it is whole, as it refreshes the hall.
    if (!gainingExp_) StoreClassRecord(cls);
    main_scene::PlaySound(kLevelUpSound);
    if (gainingExp_) return;  // the gain refreshes the hall once it is whole
    main_scene::FocusHall(0);
    main_scene::UpdatePlayerIssue();
    main_scene::RefreshHall();
}

// Closes the classes from index 5 on and puts them back to level 1, in memory only. The two lists
// may differ in length, hence the separate check.
void PlayerData::ResetClassOpen() {
    if (!initialized) return;
    for (std::size_t c = 5; c < ClassOpen.size(); ++c) {
        ClassOpen[c] = false;
        if (c < ClassLevel.size()) ClassLevel[c] = 1;
    }
}

}  // namespace game
