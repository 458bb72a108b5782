#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class HeroIcon;
class CharaInfoPopup;

// One of the three character lists (hero classes, guild members, monsters): a grid of cells that
// show what the player has. The hero-class list also sells classes and offers the free draw.
class HeroMenu : public engine::Component {
public:
    bool isHeroMenu = false;
    // Neither flag: the guild-member list.
    bool isMobMenu = false;
    // Cell i shows entry i of the list's table.
    std::vector<engine::Ref<HeroIcon>> Heros;
    // The selected entry; -1 none.
    int Cursor = -1;
    engine::Ref<CharaInfoPopup> Popup;
    engine::Ref<engine::Text> RandomPrice;
    engine::Ref<engine::Image> HeroTab;
    engine::Ref<engine::Image> NPCTab;
    engine::Ref<engine::Image> MobTab;
    engine::Color TabOnColor{1.0f, 0.85f, 0.45f, 1.0f};
    engine::Color TabOffColor{0.45f, 0.45f, 0.5f, 1.0f};

    // Rebuilds the cells from the progress record.
    void SetIcons();
    void SetCursor(int index);
    // Opens the character pop-up for the selected entry.
    void OpenInfo();
    // Buys the selected class (asks first).
    void SetHero();
    void SetHeroOK();
    // Buys a random open class (asks first).
    void RandomHero();
    void RandomHeroOK();
    // The free draw of a new class.
    void Gotcha();

protected:
    void OnEnable() override;

private:
    void TooLittleGold();
};

}  // namespace game
