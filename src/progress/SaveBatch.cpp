#include "progress/SaveBatch.h"

#include "engine/Log.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {

SaveBatch::SaveBatch() : SaveBatch(services::Services::saves()) {}

SaveBatch::SaveBatch(services::SaveStore& store) : batch_(store) {}

SaveBatch::~SaveBatch() {
    if (batch_.Commit()) return;
    engine::Log::Warning(
        "Progress: the saved values were not stored in the save file; they hold for this run only");
    // The roster values of the batch may not be in the store: the next roster save writes them all.
    if (PlayerData* record = PlayerData::one.get()) record->ForgetStoredRoster();
}

}  // namespace game
