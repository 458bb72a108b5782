#pragma once

#include <string_view>
#include <vector>

#include "data/StageData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// The stage tables of the campaign areas, the special missions and the dungeon.
class StageManager : public engine::Component {
public:
    std::vector<engine::Ref<StageData>> Area;
    // By special mission type 0 to 8.
    std::vector<engine::Ref<StageData>> EventArea;
    // The dungeon uses the first.
    std::vector<engine::Ref<StageData>> Dungeon;

    // The table, for immediate use; null, logged once, when there is none at that number.
    StageData* AreaTable(int area) const { return Pick(Area, area, "area"); }
    StageData* EventAreaTable(int specialType) const {
        return Pick(EventArea, specialType, "special mission");
    }
    StageData* DungeonTable() const { return Pick(Dungeon, 0, "dungeon"); }

private:
    static StageData* Pick(const std::vector<engine::Ref<StageData>>& list, int index, std::string_view what);
};

}  // namespace game
