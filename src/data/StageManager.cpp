/*
 * Looks up a stage table by number in a list of references and logs a warning when there is none.
 */
#include "data/StageManager.h"

#include <string>

#include "engine/Log.h"

namespace game {

StageData* StageManager::Pick(const std::vector<engine::Ref<StageData>>& list, int index,
                              std::string_view what) {
    StageData* table = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < list.size())
        table = list[static_cast<std::size_t>(index)].get();
    // Covers both a number outside the list and an entry whose reference is empty, so callers have
    // one null case to handle.
    if (table == nullptr) {
        const std::string key = "Stage table " + std::string(what) + " " + std::to_string(index);
        engine::Log::Once(engine::LogLevel::Warning, key,
                          "No " + key + " (there are " + std::to_string(list.size()) + ")");
    }
    return table;
}

}  // namespace game
