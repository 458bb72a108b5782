#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class ZoomBox;

// The skill pop-up: one skill's name, its description at the character's level, its mana cost and
// its cooldown. Opened from the character pop-up and the guild hall's skill buttons.
class SkillInfoPopup : public engine::Component {
public:
    engine::Ref<engine::Text> SkillName;
    engine::Ref<engine::Text> SkillMP;
    engine::Ref<engine::Text> SkillDesc;
    engine::Ref<ZoomBox> myZoom;

    // Shows skill SkillNum (0 the first, any other the second) of row setNumber.
    void SetData(bool isHero, bool isMob, int setNumber, int SkillNum);
    void ButtonOK();

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
