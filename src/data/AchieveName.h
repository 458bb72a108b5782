#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

// The achievements; the value is the achievement's number, the position of its row in the
// achievement table and of its reward flag in the progress record.
enum AchieveName {
    achievementFirstLevel10Destiny = 0,
    achievementFirstLevel50Destiny,
    achievementTrainingTogether,
    achievementFirstGift,
    achievementWillYouBeWithMe,
    achievementRefused,
    achievementLovers,
    achievementCasanova,
    achievementEndOfLove,
    achievement20GuildMembers,
    achievement30GuildMembers,
    achievement20KindsOfDestinies,
    achievement30KindsOfDestinies,
    achievementBecomeHero,
    achievementBecomeEvilLord,
    achievementBecomeKing,
    achievementBecomeMessiah,
    achievementVeteranAdventurer,
    achievementFailed5LasthitInARaw,
    achievementHesAManButItsOk,
    achievementNotAHumanButItsOk,
    achievementSuperRich,
    achievementGoblinKiller,
    achievementGoblinSlayer,
    achievementFearOfOrcs,
    achievementNightmareOfOrcs,
    achievementBeastHunter,
    achievementBeastMaster,
    achievementExorcist,
    achievementMasterExorcist,
    achievementSlimeSweeper,
    achievementSlimeBuster,
    achievementDemonHunter,
    achievementDemonSlayer,
    achievementMaxVorsenLevel,
    achievementVorsenMaxStock,
    achievementCampaign1Cleared,
    achievementCampaign2Cleared,
    achievementCampaign3Cleared,
    achievementCampaign4Cleared,
};

inline constexpr int kAchievementCount = 40;

// The enumerator's name ("achievementFirstGift"); empty out of range.
std::string_view AchieveNameText(int value);
std::optional<AchieveName> AchieveNameFromText(std::string_view name);

}  // namespace game
