#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guild/GuildCharacter.h"
#include "guild/PartyUIBox.h"

namespace game {

// The guild hall. Skeleton: the fields and operations that the progress record and the game
// manager use; the guild subsystem fills in the rest and the operations' bodies.
class GuildMenu : public engine::Component {
public:
    std::vector<GuildCharacter> GuildCharacters;  // one per roster slot
    // The four party boxes: box 0 the guild master, boxes 1 to 3 the members chosen for battle.
    std::vector<engine::Ref<PartyUIBox>> Party;

    // The focused roster slot and its setIndex.
    int FocusIndex = 0;
    int FocusSet = 0;
    // The guild title: text 5 with the number of members.
    engine::Ref<engine::Text> guildTitle;

    // The party panel and the main panel.
    engine::Ref<engine::Object> PartyBox;
    engine::Ref<engine::Object> MainMenu;

    // Refresh group, driven by the game manager's roster countdown.
    engine::Ref<engine::Button> RefreshButton;
    engine::Ref<engine::Image> RefreshBack;
    engine::Ref<engine::Text> RefreshCountdown;
    engine::Ref<engine::Text> RefreshText;
    // Backs of the two rewarded-video buttons; enabled while a video is ready.
    engine::Ref<engine::Image> RefreshADButtonBack;
    engine::Ref<engine::Image> SmiteRefillADBack;

    // Status group, written by the progress record and the game manager.
    engine::Ref<engine::Text> Gold;
    engine::Ref<engine::Text> Smite;
    // The two smite bars: their vertical scale shows the stock.
    engine::Ref<engine::Image> SmiteFill;
    engine::Ref<engine::Image> SmiteFill2;
    engine::Ref<engine::Text> SmiteLevel;
    engine::Ref<engine::Text> SmiteDamage;
    engine::Ref<engine::Text> SmiteStock;
    // The focus box's experience bar (its horizontal scale) and text.
    engine::Ref<engine::Image> FocusExpBar;
    engine::Ref<engine::Text> FocusExpText;

    // The first frame's set-up has run.
    bool initialized = false;

    // The first frame's set-up. Until the guild subsystem builds the roster it only fills the
    // guild title and the status read-outs, which the roster set-up ends with.
    void Initialize();
    // Refreshes the texts of a roster slot. Filled by the guild subsystem.
    void UpdateGuildHeroText(int index);
    // Shows the main panel (0), the party panel (1) or neither (2). Filled by the guild subsystem.
    void SetMenuPanel(int num);
    // Installs hero class index in slot 0 and saves. Filled by the guild subsystem.
    void SetHero(int index);
    // Shows hero class setNumber in roster slot myIndex and makes it the current class with its
    // stored level and experience.
    void SetGuildHero(int myIndex, int setNumber);
    // Rolls a new roster at once (its own message only with showMessage).
    void ReloadGuildCharacters(bool showMessage);
    // A random open class other than the current one becomes the guild master's class.
    void SetRandomHero();
    // Focuses a roster slot and fills the focus box. Filled by the guild subsystem.
    void SetFocusCharacter(int myIndex);
    // Redraws every slot from the progress record and saves the roster. Filled by the guild
    // subsystem.
    void UpdateGuild();
    // Re-sets every slot's texts in the current language. Filled by the guild subsystem.
    void UpdateGuildTexts();
    // Clamps every member slot's stamina, copies it into the progress record and, with needSave,
    // asks for a deferred save. Filled by the guild subsystem.
    void SetStamina(bool needSave);
    // Each member in party boxes 1 to 3 with stamina above 0 loses value (never below 0); the
    // guild master's slot is set to 100. Filled by the guild subsystem.
    void ConsumeStamina(int value);

protected:
    void Update() override;
};

}  // namespace game
