#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/ui/RectTransform.h"
#include "services/GameServices.h"

namespace game {

class AchievementItem;

// The achievements list: loads the descriptions, then the player's states, from the game-services
// platform and builds one row per listed achievement.
class AchievementMenu : public engine::Component {
public:
    engine::Ref<engine::Object> ListRoot;
    // The row template; its root carries an AchievementItem.
    engine::Template RowTemplate;
    std::vector<engine::Ref<AchievementItem>> Items;
    engine::Ref<engine::RectTransform> myContents;
    engine::Ref<engine::Object> LoadingIcon;
    std::vector<std::optional<services::AchievementState>> myAchievements;
    std::optional<std::vector<services::AchievementDescription>> myAchievementsDesc;
    bool gotAchievements = false;
    bool gotAchievementDescs = false;
    bool Loaded = false;

    // Starts a load; with checkBefore a load still running is left alone.
    void GetAchievements(bool checkBefore);
    void GetAchievements2nd();
    void SetItems();
    // Resets the player's achievements on the platform and then the stored reward flags.
    void ResetAchievements();

    static constexpr float kRowStep = 140.0f;
};

}  // namespace game
