#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class ZoomBox;
class CharacterSet;

// The character pop-up: picture, name, class and level, description, the two skills, fourteen
// combat values at the character's level, and the experience (hero class) or affection (guild
// member) gauge. Offers the divorce for the spouse and shows the class-change price.
class CharaInfoPopup : public engine::Component {
public:
    int FocusIndex = 0;
    int FocusSet = 0;
    engine::Ref<engine::Image> FocusImage;
    engine::Ref<engine::Text> FocusName;
    engine::Ref<engine::Text> FocusClass;
    engine::Ref<engine::Text> FocusLevel;
    engine::Ref<engine::Text> FocusData1;
    engine::Ref<engine::Text> FocusData2;
    engine::Ref<engine::Text> FocusSkill1;
    engine::Ref<engine::Text> FocusSkill2;
    engine::Ref<engine::Text> FocusSkill1Desc;
    engine::Ref<engine::Text> FocusSkill2Desc;
    engine::Ref<engine::Object> ExpGuage;
    engine::Ref<engine::Image> FocusExpBar;
    engine::Ref<engine::Text> FocusExpText;
    engine::Ref<engine::Object> LoveGuage;
    engine::Ref<engine::Image> FocusLoveBar;
    engine::Ref<engine::Text> FocusLoveText;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Object> SummonButton;
    engine::Ref<engine::Object> DivorceButton;
    engine::Ref<engine::Text> SummonPrice;
    bool Hero = false;
    bool Mob = false;
    int SetNum = 0;
    engine::Ref<ZoomBox> myZoom;

    // Fills and opens the pop-up for row setNumber of the kind's table.
    void SetData(bool isHero, bool isMob, bool displaySummonButton, int setNumber);
    void ButtonOK();
    // The two skills' buttons (0 the first, 1 the second).
    void OpenSkillInfo(int num);
    void Divorce();
    void DivorceOK();

    // The level every value uses: the class level, the best kill or the member's level.
    static int LevelOf(bool isHero, bool isMob, int row);
    // The kind's table row; null when the table lacks it.
    static const CharacterSet* RowOf(bool isHero, bool isMob, int row);
    // The two columns of combat values, lines joined by CR LF.
    static std::string CombatColumn1(const CharacterSet& row, int L, bool isMob);
    static std::string CombatColumn2(const CharacterSet& row, int L, bool isMob);

protected:
    void Update() override;

private:
    void RefreshLove();
};

}  // namespace game
