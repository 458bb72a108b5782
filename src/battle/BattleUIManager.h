#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class CharacterUIBox;

// The battle screen's keeper of the party boxes.
class BattleUIManager : public engine::Component {
public:
    // Boxes given with the content; nothing reads them.
    std::vector<engine::Ref<CharacterUIBox>> PartyBox;
    bool initialized = false;

    void Initialize();
    // Puts every party fighter's box at once on its rest place.
    void ResetPartyUIPosition();

protected:
    void Start() override;
};

}  // namespace game
