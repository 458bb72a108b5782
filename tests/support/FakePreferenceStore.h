#pragma once

#include "services/MemoryPreferenceStore.h"

namespace services {

// The preference store in memory, as a run that keeps nothing has it; Save only counts.
class FakePreferenceStore final : public MemoryPreferenceStore {
public:
    void Save() override { ++saves_; }

    int SaveCount() const { return saves_; }

private:
    int saves_ = 0;
};

}  // namespace services
