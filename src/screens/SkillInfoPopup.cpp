#include "screens/SkillInfoPopup.h"

#include <string>

#include "engine/Log.h"

namespace game {

// The pop-up itself comes with the town screens; until then a skill button only logs its request.
void SkillInfoPopup::SetData(bool isHero, bool isMob, int setNumber, int SkillNum) {
    engine::Log::Info(std::string("Skill pop-up requested: ") +
                      (isHero  ? "hero class "
                       : isMob ? "monster "
                               : "member ") +
                      std::to_string(setNumber) + ", skill " + std::to_string(SkillNum));
}

}  // namespace game
