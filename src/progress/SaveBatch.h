#pragma once

#include "services/SaveStore.h"

namespace game {

// A batch of the progress record's writes to the save store, committed when it ends. A commit
// that does not store the writes (a failed write, a store kept in memory) is logged: the record
// keeps the values for this run, but they will not be there at the next start.
class SaveBatch {
public:
    SaveBatch();
    explicit SaveBatch(services::SaveStore& store);
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    services::SaveStore::Batch batch_;
};

}  // namespace game
