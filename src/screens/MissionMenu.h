#pragma once

#include <array>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/Text.h"

namespace game {

class MissionItem;

// The special-mission screen's rows: the two event missions and the weekday mission.
inline constexpr int kSpecialMissionRows = 3;

// The campaign screen or the special-mission screen: its rows, the chosen row's heading and the
// party by battle order. The choice is written into the game manager for the battle start.
class MissionMenu : public engine::Component {
public:
    // The special-mission screen.
    bool isEventMenu = false;
    // The rows in screen order; a row's position is its area (campaign) or its special-row number.
    std::vector<engine::Ref<MissionItem>> Missions;
    // [0] an ordinary stage, [1] a boss stage.
    std::array<engine::PictureRef, 2> Icons;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    std::array<engine::Ref<engine::Image>, 4> PartyIcon;
    std::array<engine::Ref<engine::Text>, 4> PartyName;
    int MaxMission = 1;

    // Rebuilds the campaign rows from the progress record; announces newly opened areas once.
    void ResetMissionItems();
    // Rebuilds the special rows from the date and the last chosen row.
    void ResetSpecialMissionItems();
    // Makes row num the chosen row and writes the choice into the game manager.
    void SetMission(int num);
    // Copies the party boxes' pictures and names into the party icons, by battle order.
    void SetPartyIcons();

protected:
    void Start() override;

private:
    // The number of special rows: one per special-mission stage table.
    int SpecialRowCount() const;
    void ColourRows(int chosen, int shownCount, bool campaignChoice);
};

// Copies the guild hall's party boxes into four icons and names, by battle order: the mission and
// dungeon screens show the party this way.
void CopyPartyIcons(std::array<engine::Ref<engine::Image>, 4>& icons,
                    std::array<engine::Ref<engine::Text>, 4>& names);

}  // namespace game
