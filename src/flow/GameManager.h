#pragma once

#include <array>

#include "battle/Character.h"
#include "data/SpriteSet.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "flow/GS.h"
#include "guild/GuildMenu.h"
#include "widgets/BGMmanager.h"
#include "widgets/MessageManager.h"
#include "widgets/ZoomBackground.h"

namespace game {

// The central component of the main scene: the hub to the tables, screens and services, the game
// state and the screen that matches it. Its operations are defined in the folders of the
// subsystems that use them.
class GameManager : public engine::Component {
public:
    // The shared instance; reads as null while no main scene runs.
    static engine::Ref<GameManager> one;

    GS GameState = GS::Logo;
    // Open pop-ups: 0 while none is open (only then does the back key act).
    int MenuDepth = 0;
    // 1 asks for a save on the next frame.
    int MustSave = 0;
    int nowArea = 0;

    engine::Ref<GuildMenu> myGuildMenu;
    // The modal message box service (interface widgets).
    engine::Ref<MessageManager> myMessage;
    // The background music player (interface widgets).
    engine::Ref<BGMmanager> myBGM;
    // The zoom of the town background (interface widgets).
    engine::Ref<ZoomBackground> myZoomBack;
    // Pictures of the hero-class and guild-member tables, by a row's image number.
    engine::Ref<SpriteSet> HeroSpriteData;
    engine::Ref<SpriteSet> NPCSpriteData;
    // The party fighters during a battle; slot 0 the guild master.
    std::array<engine::Ref<Character>, 4> Party;

    // The sound effects by SoundClipNumber.
    void PlaySound(int num);
    // Refreshes the status texts (gold, smite, level, experience).
    void UpdatePlayerIssue();
    // Makes the screen match GameState.
    void UpdateUIPanel();
};

}  // namespace game
