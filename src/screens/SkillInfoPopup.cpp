#include "screens/SkillInfoPopup.h"

#include <algorithm>

#include "data/CharacterSet.h"
#include "engine/Input.h"
#include "engine/TextUtil.h"
#include "flow/GameManager.h"
#include "screens/CharaInfoPopup.h"
#include "widgets/ZoomBox.h"

namespace game {

void SkillInfoPopup::SetData(bool isHero, bool isMob, int setNumber, int SkillNum) {
    const GameManager* gm = GameManager::one.get();
    // Row and level come from the character pop-up's own lookups, so both pop-ups agree on the
    // character. Without a row the texts stay unchanged and the zoom is not started.
    const CharacterSet* row = CharaInfoPopup::RowOf(isHero, isMob, setNumber);
    if (gm == nullptr || row == nullptr) return;
    const int L = CharaInfoPopup::LevelOf(isHero, isMob, setNumber);
    const bool first = SkillNum == 0;
    if (SkillName) SkillName->SetText(first ? row->Skill1Name() : row->Skill2Name());
    if (SkillDesc)
        SkillDesc->SetText(first ? gm->getSkillDesc(L, row->Skill1, row->Skill1Target, row->Skill1PType,
                                                    row->Skill1Param, row->Skill1Param2)
                                 : gm->getSkillDesc(L, row->Skill2, row->Skill2Target, row->Skill2PType,
                                                    row->Skill2Param, row->Skill2Param2));
    const int mana = first ? row->Skill1Mana : row->Skill2Mana;
    // The table counts cooldowns in halves: a stored 5 is shown as 2.5.
    const float cooldown = (first ? row->Skill1Cooldown : row->Skill2Cooldown) * 0.5f;
    if (SkillMP)
        SkillMP->SetText(GameManager::Str(249, std::to_string(mana), engine::text::ShortestFloat(cooldown)));
    if (myZoom) myZoom->Activate(0);
}

void SkillInfoPopup::OnEnable() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->MenuDepth += 1;
    gm->PlaySound(4);
}

void SkillInfoPopup::Update() {
    // Escape takes the same path as the button, so the depth is lowered here too.
    if (engine::Input::GetKeyDown(engine::Key::Escape)) ButtonOK();
}

void SkillInfoPopup::ButtonOK() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    // Only a box that is open and not yet closing closes, once: a second press while it grows or
    // shrinks would count the pop-up off the depth twice.
    if (myZoom && (!myZoom->isActive || myZoom->closing())) return;
    gm->MenuDepth = std::max(0, gm->MenuDepth - 1);
    gm->PlaySound(11);
    if (myZoom) myZoom->Finish();
}

}  // namespace game
