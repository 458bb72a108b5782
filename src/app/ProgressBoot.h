#pragma once

#include "data/CharacterData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"

namespace app {

// Brings up the progress record of the program: the delivered tables it is sized by, the record,
// the device sign-in while the network is reachable, and the load once the cloud copy's fetch has
// ended (or at once while offline). Stands in for the start and main scenes until they are built,
// which then own the tables, the sign-in and the call of Initialize.
class ProgressBoot : public engine::Component {
public:
    static void Create(engine::Runtime& runtime);

    static constexpr int kRosterSlots = 9;

protected:
    void Update() override;

private:
    engine::Ref<game::PlayerData> record_;
    bool signInAsked_ = false;
    bool loaded_ = false;
};

}  // namespace app
