/*
 * Translates between an achievement's number and its name through one table, where the position of
 * a name is its number. Both directions report a miss by an empty result instead of failing.
 */
#include "data/AchieveName.h"

namespace game {
namespace {

// The order must match the enumerators in AchieveName. Surplus names do not compile, but missing
// ones would leave empty entries at the end. The strings also form the setting keys in
// AchievementData::AchieveCode, so renaming one changes which setting is read.
constexpr std::array<std::string_view, kAchievementCount> kNames = {
    "achievementFirstLevel10Destiny",
    "achievementFirstLevel50Destiny",
    "achievementTrainingTogether",
    "achievementFirstGift",
    "achievementWillYouBeWithMe",
    "achievementRefused",
    "achievementLovers",
    "achievementCasanova",
    "achievementEndOfLove",
    "achievement20GuildMembers",
    "achievement30GuildMembers",
    "achievement20KindsOfDestinies",
    "achievement30KindsOfDestinies",
    "achievementBecomeHero",
    "achievementBecomeEvilLord",
    "achievementBecomeKing",
    "achievementBecomeMessiah",
    "achievementVeteranAdventurer",
    "achievementFailed5LasthitInARaw",
    "achievementHesAManButItsOk",
    "achievementNotAHumanButItsOk",
    "achievementSuperRich",
    "achievementGoblinKiller",
    "achievementGoblinSlayer",
    "achievementFearOfOrcs",
    "achievementNightmareOfOrcs",
    "achievementBeastHunter",
    "achievementBeastMaster",
    "achievementExorcist",
    "achievementMasterExorcist",
    "achievementSlimeSweeper",
    "achievementSlimeBuster",
    "achievementDemonHunter",
    "achievementDemonSlayer",
    "achievementMaxVorsenLevel",
    "achievementVorsenMaxStock",
    "achievementCampaign1Cleared",
    "achievementCampaign2Cleared",
    "achievementCampaign3Cleared",
    "achievementCampaign4Cleared",
};

}  // namespace

std::string_view AchieveNameText(int value) {
    // Takes a plain int, so a number from data can be passed before it is checked.
    if (value < 0 || value >= kAchievementCount) return {};
    return kNames[static_cast<std::size_t>(value)];
}

std::optional<AchieveName> AchieveNameFromText(std::string_view name) {
    for (int i = 0; i < kAchievementCount; ++i) {
        // Only an exact match counts: "achievementFirstGift" gives 3, other casing gives nothing.
        if (kNames[static_cast<std::size_t>(i)] == name) return static_cast<AchieveName>(i);
    }
    return std::nullopt;
}

}  // namespace game
