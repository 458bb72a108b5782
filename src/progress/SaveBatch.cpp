/*
 * Opens a store batch and commits it in the destructor, which can return no result, so a failed
 * commit is logged.
 */
#include "progress/SaveBatch.h"

#include "engine/Log.h"
#include "services/Services.h"

namespace game {

SaveBatch::SaveBatch() : SaveBatch(services::Services::saves()) {}

SaveBatch::SaveBatch(services::SaveStore& store) : batch_(store) {}

SaveBatch::~SaveBatch() {
    if (!batch_.Commit())
        engine::Log::Warning(
            "Progress: the saved values were not stored in the save file; they hold for this run only");
}

}  // namespace game
