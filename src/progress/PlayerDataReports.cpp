// Achievement, kill-count and leaderboard reports of the progress record, and the small saves that
// go with them.

#include <algorithm>
#include <climits>
#include <string>

#include "data/AchievementData.h"
#include "engine/Log.h"
#include "progress/MainSceneLinks.h"
#include "progress/PlayerData.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "services/Services.h"

namespace game {

using engine::Log;

namespace {

std::string NumberedKey(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// Ten flags share one mask, and there is one mask more than the full tens: 25 achievements need 3,
// while 30 give 4, the last one empty.
int MaskCount(int achievementTotal) {
    return std::max(achievementTotal, 0) / 10 + 1;
}

// A monster family's counter, its save key and its two kill achievements (up to 100 kills, then
// the tenfold goal).
struct KillFamily {
    // A pointer to member, so that one table entry can reach its counter in whichever record
    // SaveKill runs on.
    int PlayerData::*counter;
    const char* key;
    AchieveName first;
    AchieveName second;
};

// The order is that of SaveKill's Type, 1 to 6: undead is 4 and slime 5. Moving a row would count
// kills for the wrong family.
constexpr KillFamily kKillFamilies[] = {
    {&PlayerData::KilledGoblin, "nKilledGoblin", achievementGoblinKiller, achievementGoblinSlayer},
    {&PlayerData::KilledOrc, "nKilledOrc", achievementNightmareOfOrcs, achievementFearOfOrcs},
    {&PlayerData::KilledBeast, "nKilledBeast", achievementBeastHunter, achievementBeastMaster},
    {&PlayerData::KilledUndead, "nKilledUndead", achievementExorcist, achievementMasterExorcist},
    {&PlayerData::KilledSlime, "nKilledSlime", achievementSlimeSweeper, achievementSlimeBuster},
    {&PlayerData::KilledDemon, "nKilledDemon", achievementDemonHunter, achievementDemonSlayer},
};

}  // namespace

// ================================================================ achievements

void PlayerData::ReportAchievement(AchieveName Achieve, double percent, bool incremental) {
    // Checked before AchieveCode is asked for the platform's code, so a number outside the table
    // goes no further than the log.
    const int achieve = static_cast<int>(Achieve);
    if (achieve < 0 || achieve >= kAchievementCount) {
        Log::Warning("Progress: no achievement " + std::to_string(achieve) + " to report");
        return;
    }
    // The answer may come after this call has returned, so the callback carries its own reference
    // and tests it before use.
    engine::Ref<PlayerData> self(this);
    services::Services::gameServices().ReportProgress(
        AchievementData::AchieveCode(achieve), percent, [self, achieve, percent, incremental](bool ok) {
            if (!ok) {
                Log::Warning(incremental ? "Incremental Achievements Upload Failed"
                                         : "Achievements Upload Failed");
                return;
            }
            Log::Info(incremental ? "Incremental Achievements Upload Success"
                                  : "Achievements Upload Success");
            // The alarm is for a finished achievement whose reward is still to be taken; partial
            // progress only gets the log line. An index beyond the reward list counts as not
            // taken.
            if (!self || percent < 100.0) return;
            const std::vector<bool>& rewarded = self->Rewarded;
            const bool taken = static_cast<std::size_t>(achieve) < rewarded.size() && rewarded[achieve];
            if (!taken) main_scene::ShowAchievementAlarm();
        });
}

void PlayerData::SetAchieveMent(AchieveName Achieve) {
    ReportAchievement(Achieve, 100.0, false);
}

// `value` is the whole percentage reached so far, not an amount to add: SaveKill passes figures
// made from the total count.
void PlayerData::AddAchieveMent(AchieveName Achieve, float value) {
    ReportAchievement(Achieve, static_cast<double>(value), true);
}

void PlayerData::SaveKill(int Type) {
    if (!initialized) return;
    if (Type < 1 || Type > 6) return;
    const KillFamily& family = kKillFamilies[Type - 1];
    int& count = this->*family.counter;
    // Stops at INT_MAX, where one more kill would overflow.
    if (count < INT_MAX) ++count;
    PutInt(family.key, count);
    // Each kill is one percent of the first goal, so 37 kills report 37 and 100 complete it. From
    // 101 on the second goal gets a tenth of the count: 101 kills report 10.1 and 1000 report 100.
    if (count <= 100) {
        AddAchieveMent(family.first, static_cast<float>(count));
    } else {
        AddAchieveMent(family.second, static_cast<float>(count) * 0.1f);
    }
}

void PlayerData::SaveAchievementReward() {
    if (!initialized) return;
    // Read once, so the number of masks and the cut-off inside RewardMask agree.
    const int total = Tables().achievementTotal;
    SaveBatch batch;
    for (int k = 0; k < MaskCount(total); ++k)
        PutInt(NumberedKey("nReward_", k), RecordCodes::RewardMask(Rewarded, k, total));
}

// Takes the platform's answer to the reset that ResetSave asked for.
void PlayerData::ResetAchievements(bool success) {
    if (success) {
        services::SaveStore& store = services::Services::saves();
        SaveBatch batch(store);
        for (int k = 0; k < MaskCount(Tables().achievementTotal); ++k) {
            const std::string key = NumberedKey("nReward_", k);
            // One "0" clears all ten flags of a mask; a key that does not exist is not created.
            if (store.Exists(key)) SetUserData(key, "0", false);
        }
        // An answer that comes after the reset stopped waiting finds the old flags loaded.
        std::fill(Rewarded.begin(), Rewarded.end(), false);
    } else {
        // The platform kept the achievements, so their rewards stay taken.
        Log::Warning("Progress: the achievement reset failed; the reward flags are kept");
    }
    // Set after a failure too: it means the platform has answered, and WaitForReset would
    // otherwise wait until its time limit.
    AchieveResetOK = true;
}

// ================================================================ dungeon leaderboard

void PlayerData::SaveDungeonScore() {
    if (!initialized) return;
    // The report's outcome is only logged, so a failed upload does not keep the best values from
    // being saved below.
    ReportLeaderboard(MaxScore);
    SaveBatch batch;
    PutInt("nBestDungeon", MaxDungeonLevel);
    PutInt("nBestScore", MaxScore);
}

void PlayerData::ReportLeaderboard(int score) {
    services::Services::gameServices().ReportScore(score, leaderboardID, [](bool ok) {
        if (ok) {
            Log::Info("Upload Leaderboard Success");
        } else {
            Log::Warning("Upload Leaderboard Failed");
        }
    });
}

void PlayerData::ShowAchievement() {
    services::Services::gameServices().ShowAchievementsView();
}

void PlayerData::ShowLeaderboard() {
    services::Services::gameServices().ShowLeaderboardView(leaderboardID);
}

// ================================================================ name and spending counters

void PlayerData::SaveOption() {
    if (!initialized) return;
    SetUserData("nmyName", myName, false);
    UploadData();
}

void PlayerData::SavePurchase() {
    if (!initialized) return;
    {
        // The inner block ends the batch, and so commits the purchases, before the upload starts.
        SaveBatch batch;
        PutPurchases();
    }
    UploadData();
}

}  // namespace game
