#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guild/GuildCharacter.h"
#include "guild/PartyUIBox.h"
#include "guild/eGuildState.h"

namespace game {

class CharacterSet;

// The guild hall: the roster of slots (the guild master's own hero in slot 0, drawn guild members
// after it), the focus box of the focused slot, every member's stamina, and the party panel with
// its four party boxes. Links are set with the content.
class GuildMenu : public engine::Component {
public:
    // ---- Roster.
    // Its children are the slot objects, in slot order; their number is the number of slots.
    engine::Ref<engine::Object> CharacterFolder;
    std::vector<GuildCharacter> GuildCharacters;  // one per roster slot
    std::vector<bool> isSelectable;               // the slot's member sits in no party box
    std::vector<engine::Ref<engine::Image>> GuildCharStaminaBar;
    // The placeholder portrait of a slot whose member is being revealed.
    engine::PictureRef QuestionImage;
    engine::Ref<engine::Object> LoveHeart;
    // The guild title: text 5 with the number of members.
    engine::Ref<engine::Text> guildTitle;

    // ---- Focus box.
    int FocusIndex = 0;
    int FocusSet = 0;
    engine::Ref<engine::Image> FocusImage;
    engine::Ref<engine::Text> FocusName;
    engine::Ref<engine::Text> FocusClass;
    engine::Ref<engine::Text> FocusData1;
    engine::Ref<engine::Text> FocusData2;
    engine::Ref<engine::Text> FocusSkill1;
    engine::Ref<engine::Text> FocusSkill2;
    engine::Ref<engine::Text> FocusSkill1Desc;
    engine::Ref<engine::Text> FocusSkill2Desc;
    engine::Ref<engine::Text> GuildDescription;
    engine::Ref<engine::Image> FocusLoveBar;
    engine::Ref<engine::Text> FocusLoveText;
    engine::Ref<engine::Object> FocusMenuForHero;
    engine::Ref<engine::Object> FocusMenuForNPC;
    engine::Ref<engine::Object> CharacterInfoBox;
    engine::Ref<engine::Image> Icon_Gift;
    engine::Ref<engine::Image> Icon_Propose;
    // Written by the game manager's status texts.
    engine::Ref<engine::Image> FocusExpBar;
    engine::Ref<engine::Text> FocusExpText;

    // ---- Party.
    // The four party boxes: box 0 the guild master, boxes 1 to 3 the members chosen for battle.
    std::vector<engine::Ref<PartyUIBox>> Party;
    engine::Ref<engine::Object> PartyBox;  // the party panel
    engine::Ref<engine::Object> MainMenu;  // the main panel
    eGuildState myState = eGuildState::GuildMain;

    // ---- Refresh group, driven by the game manager's roster countdown.
    engine::Ref<engine::Button> RefreshButton;
    engine::Ref<engine::Image> RefreshBack;
    engine::Ref<engine::Text> RefreshCountdown;
    engine::Ref<engine::Text> RefreshText;
    // Backs of the two rewarded-video buttons; enabled while a video is ready.
    engine::Ref<engine::Image> RefreshADButtonBack;
    engine::Ref<engine::Image> SmiteRefillADBack;

    // ---- Status group, written by the progress record and the game manager.
    engine::Ref<engine::Text> Gold;
    engine::Ref<engine::Text> Smite;
    // The two smite bars: their vertical scale shows the stock.
    engine::Ref<engine::Image> SmiteFill;
    engine::Ref<engine::Image> SmiteFill2;
    engine::Ref<engine::Text> SmiteLevel;
    engine::Ref<engine::Text> SmiteDamage;
    engine::Ref<engine::Text> SmiteStock;
    engine::Ref<engine::Text> Cash;
    engine::Ref<engine::Text> Heart;
    engine::Ref<engine::Text> SmiteName;

    // The first frame's set-up has run.
    bool initialized = false;

    // The first frame's set-up.
    void Initialize();

    // ---- Roster.
    void SetGuildCharacters(bool resetHero, bool updateGuild, bool ShowMessage);
    void ReloadGuildCharacters(bool showMessage);
    int GetRandomNPC();
    bool CheckSame(int index, int setIndex) const;
    void SetGuildCharacter(int myIndex, int setNumber, int Stamina, float Delay);
    engine::Routine DelaySetGuildCharacter(int myIndex, int setNumber, int Stamina, float Delay);
    void UpdateGuild();
    void AddNewNPC(int index);
    void SetGuildHero(int myIndex, int setNumber);
    void SetHero(int index);
    void SetRandomHero();
    void UpdateGuildTexts();
    void UpdateGuildHeroText(int myIndex);
    void UpdateGuildCharacterText(int myIndex);

    // ---- Stamina.
    // Clamps every member slot's stamina, copies it into the progress record, draws the bars and,
    // with needSave, asks for a deferred save.
    void SetStamina(bool needSave);
    // Each member in party boxes 1 to 3 with stamina above 0 loses value (never below 0); the
    // guild master's slot is set to 100.
    void ConsumeStamina(int value);
    void ConsumeStaminaOne(int num, int value);
    void RecoverStamina(int index);
    void RecoverGuildCharacters(int stamina);

    // ---- Focus.
    void SetFocusCharacter(int myIndex);
    void SetStatData(int myIndex, int setNumber);
    void OpenSkillPopup(int num);
    void SetCharacterHighlight(int index, bool OnOff);
    void SetCharacterParty(int index, bool OnOff);

    // ---- Party.
    // The party panel is showing: its boxes then move and follow the pointer every frame. Hidden,
    // a box at rest sleeps until one of the hall's changes below wakes it.
    bool PartyPanelShown() const;
    // Each party box looks at its order and member again on its next update; called wherever a
    // member's stamina, a box's member or order, or the panel's state changes.
    void WakePartyBoxes();
    void SetMenuPanel(int num);
    void SetPartyCharacter(int partyIndex, int guildIndex, int orderIndex);
    void DismissParty(int partyIndex);
    void UpdateHightLight();
    void UpdatePartyCharacter();
    void SetPartyButtonReadyToSelect(bool OnOff);
    int getPartyIndex(int guildIndex) const;
    int GetIndexFromOrder(int index) const;

    // The roster slot count n.
    int SlotCount() const { return static_cast<int>(GuildCharacters.size()); }
    // The stamina of slot index; 0 for a slot that does not exist.
    int StaminaOf(int index) const;
    // The stat sheet's two columns for a row at level L (slot 0 reads a hero-class row).
    static std::string StatColumn1(const CharacterSet& row, int L);
    static std::string StatColumn2(const CharacterSet& row, int L);
    // The affection line: text 146, " : ", the value clamped to 0..1000, " / 1000".
    static std::string LoveText(int affection);

    // The roster refresh's reveal message shows (the refresh button's argument).
    bool refreshShowsMessage = true;

    // The hall is out of sight: the roster's and the focus box's drawing wait until it is shown.
    bool Hidden() const { return !object().activeInHierarchy(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    GuildCharacter* Slot(int index);
    const GuildCharacter* Slot(int index) const;
    void BindSlot(int myIndex);
    void ShowMember(int myIndex, int setNumber);
    // Shows a slot's member at once when its reveal is still running.
    void SettleReveal(int myIndex);
    void ShowLove(int setNumber);
    void SetGuildTitle();
    std::string HeroClassLine(int setNumber) const;
    // The hero class the hero slot shows for `setNumber`: class 0 (logged) for one not in the table.
    int ShownHeroClass(int setNumber) const;
    // What showing a hero class in a slot does to the record and the slot, drawing aside: the
    // record's level, the slot's class, skills and stamina (the caller then resolves the class's
    // experience, after drawing its level line). The class shown; -1 without a record or slot.
    int TakeHeroClass(int myIndex, int setNumber);
    int MaxStaminaOf(int setNumber) const;
    int MemberRowOrEmpty(int row, const char* what) const;

    // Per slot: a reveal routine has not shown its member yet; the number of the slot's last reveal.
    std::vector<bool> revealPending_;
    std::vector<std::uint64_t> revealDraw_;

    // The drawing parts of UpdateGuild and of SetFocusCharacter on the main panel.
    void DrawGuild();
    void DrawFocus(int myIndex);
    // Drawing left for the next show, while the hall was hidden: the roster (UpdateGuild's), the
    // focus box (SetFocusCharacter's), and whether the focus came after the roster's last refresh
    // (the two overlap in the focus box, so their order decides what it shows).
    bool drawGuildOnShow_ = false;
    bool drawFocusOnShow_ = false;
    bool focusAfterGuild_ = false;
};

}  // namespace game
