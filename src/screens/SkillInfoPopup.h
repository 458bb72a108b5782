#pragma once

#include "engine/Component.h"

namespace game {

// The skill pop-up of the town screens. Stand-in: only the call the guild hall's skill buttons make.
class SkillInfoPopup : public engine::Component {
public:
    // Shows skill SkillNum (0 first, 1 second) of hero class, monster or guild-member row setNumber.
    void SetData(bool isHero, bool isMob, int setNumber, int SkillNum);
};

}  // namespace game
