#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Character.h"
#include "data/CharacterData.h"
#include "data/PriceData.h"
#include "data/SpriteSet.h"
#include "data/StageManager.h"
#include "data/StageSet.h"
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GS.h"
#include "guild/Giftdemo.h"
#include "guild/GuildMasterMenu.h"
#include "guild/GuildMenu.h"
#include "guild/TrainingDemo.h"
#include "screens/AchievementMenu.h"
#include "screens/DungeonMenu.h"
#include "screens/HeroMenu.h"
#include "screens/MissionMenu.h"
#include "screens/NewCharaMenu.h"
#include "screens/OptionMenu.h"
#include "screens/ShopMenu.h"
#include "screens/SmiteMenu.h"
#include "services/RewardedVideos.h"
#include "story/EventSceneMenu.h"
#include "story/EventUI.h"
#include "widgets/BGMmanager.h"
#include "widgets/MessageManager.h"
#include "widgets/NPCdemo.h"
#include "widgets/ZoomBackground.h"

namespace game {

// Battle and pop-up types that only the battle and the town screens use through these links.
class EffectManager;
class ProjectileManager;
class SkillButtons;
class ResultMessage;
class BossUI;
class BattleStartUI;
class ChangeBattleBack;
class BattleUIManager;
class SkillInfoPopup;

// The central component of the main scene: the hub to the tables, screens and services, the game
// state and the screen that matches it, the per-frame clocks and the back key, the fades, sounds
// and status texts. Its guild and battle operations are defined in the folders of those
// subsystems. Links are set by the main scene's content.
class GameManager : public engine::Component {
public:
    // The shared instance: set when the component starts; null while no main scene runs.
    static engine::Ref<GameManager> one;

    // ---- Tables.
    engine::Ref<CharacterData> HeroCharaData;
    engine::Ref<CharacterData> NPCCharaData;
    engine::Ref<CharacterData> BossCharaData;
    // Pictures of the three tables, by a row's image number.
    engine::Ref<SpriteSet> HeroSpriteData;
    engine::Ref<SpriteSet> NPCSpriteData;
    engine::Ref<SpriteSet> BossSpriteData;
    engine::Ref<StageManager> Stages;
    engine::Ref<PriceData> myPrice;

    // ---- Services.
    engine::Ref<MessageManager> myMessage;
    engine::Ref<BGMmanager> myBGM;
    engine::Ref<EffectManager> myEffect;
    // The sound effects' files, by SoundClipNumber.
    std::vector<std::string> AudioClips;

    // ---- Screens.
    engine::Ref<GuildMenu> myGuildMenu;
    engine::Ref<MissionMenu> myMissionMenu;
    engine::Ref<MissionMenu> mySpecialMissionMenu;
    engine::Ref<ShopMenu> myShopMenu;
    // Its object is the Smite state's panel.
    engine::Ref<SmiteMenu> SmiteUpgradeMenu;
    // Its object is the GuildMaster state's panel.
    engine::Ref<game::GuildMasterMenu> GuildMasterMenu;
    engine::Ref<HeroMenu> myHeroMenu;
    engine::Ref<HeroMenu> myNPCMenu;
    engine::Ref<HeroMenu> myMobMenu;
    engine::Ref<DungeonMenu> myDungeonMenu;
    engine::Ref<OptionMenu> myOptionMenu;
    engine::Ref<NewCharaMenu> myNewCharaMenu;
    engine::Ref<AchievementMenu> myAchieveMenu;
    engine::Ref<SkillInfoPopup> SkillPopup;
    engine::Ref<EventUI> myEventScene;
    engine::Ref<EventSceneMenu> mySceneMenu;
    engine::Ref<TrainingDemo> myTrainingdemo;
    engine::Ref<Giftdemo> myGiftdemo;
    engine::Ref<NPCdemo> myNPCdemo;
    engine::Ref<ZoomBackground> myZoomBack;

    // ---- Panels and screen objects.
    engine::Ref<engine::Object> Panel_Logo;
    engine::Ref<engine::Object> Panel_Top;
    engine::Ref<engine::Object> Panel_Guild;
    engine::Ref<engine::Object> Panel_Shop;
    engine::Ref<engine::Object> Panel_Hero;
    engine::Ref<engine::Object> Panel_NPC;
    engine::Ref<engine::Object> Panel_Mob;
    engine::Ref<engine::Object> Panel_Mission;
    engine::Ref<engine::Object> Panel_SpecialMission;
    engine::Ref<engine::Object> Panel_Dungeon;
    engine::Ref<engine::Object> Panel_Battle;
    engine::Ref<engine::Object> Panel_Event;
    engine::Ref<engine::Object> Panel_EventSelect;
    engine::Ref<engine::Object> Panel_Achievement;
    engine::Ref<engine::Object> Panel_Training;
    engine::Ref<engine::Object> Panel_Gift;
    engine::Ref<engine::Object> Panel_Option;
    engine::Ref<engine::Object> Panel_Gacha;
    // The town scene's objects and the battle scene's objects.
    engine::Ref<engine::Object> set_Guild;
    engine::Ref<engine::Object> set_Battle;
    // The credits roll.
    engine::Ref<engine::Object> StaffRoll;
    // The full-screen black cover of the fades and the white image of the flash.
    engine::Ref<engine::Image> myBlackScreen;
    engine::Ref<engine::Image> WhiteScreen;
    // The new-achievement marker on the achievements button.
    engine::Ref<engine::Object> AchievementAlarm;
    // The interface canvas.
    engine::Ref<engine::Object> myUICanvas;

    // ---- Battle links (used by the battle).
    engine::Ref<ProjectileManager> myProjectiles;
    engine::Template DamageNumText;
    engine::Template ClassNameText;
    engine::Template LastHPText;
    std::array<engine::Ref<SkillButtons>, 4> SkillButton;
    // The smite label of the battle screen.
    engine::Ref<engine::Text> SmiteDamageText;
    engine::Ref<ResultMessage> myResultMessage;
    engine::Ref<BossUI> myBossUI;
    engine::Ref<BattleStartUI> myBattleStart;
    engine::Ref<ChangeBattleBack> myBattleBack;
    engine::Ref<BattleUIManager> myBattleUI;
    engine::Ref<engine::Text> DungeonScore;
    engine::Ref<engine::Text> DungeonGuild;
    engine::Ref<engine::Object> DungeonSet;
    engine::Template ButtonEffect;
    // The back of the triple-speed button; disabled when the component starts.
    engine::Ref<engine::Image> SpeedButtonBack;

    // ---- Battle state.
    // The party fighters during a battle; slot 0 the guild master.
    std::array<engine::Ref<Character>, 4> Party;
    std::array<engine::Ref<Character>, 4> BossMob;
    int mainTarget = -1;
    bool forceTarget = false;
    bool isBattleStarted = false;
    bool isBattleEnded = false;
    bool GotSuccess = false;
    bool isSpecialMode = false;
    bool isDungeonAttack = false;
    std::vector<bool> DungeonCharacters;  // per guild-member row
    int LastClass = -1;
    // Game seconds of the running dungeon floor.
    float BattleTimer = 0.0f;
    bool Speed3x = false;
    int FailCounter = 0;

    // ---- Mission choice.
    // The chosen campaign area; -1 while the special missions are chosen.
    int nowArea = 0;
    int nowStage = 0;
    int nowSpecialArea = 0;
    int SpecialType = 0;
    int bossCount = 1;
    std::shared_ptr<const StageSet> currentStageData;

    // ---- Guild requests, acted on by the per-frame step.
    // The hero class just drawn and waiting for its reveal; 0 for none.
    int NewCharaNum = 0;
    // The hero class whose change is to be announced; -1 for none.
    int ChangedHero = -1;
    int recoverGuildCount = 0;
    int TrainPartner = 0;

    // ---- Flow.
    GS GameState = GS::Logo;
    // Open pop-ups: 0 while none is open (only then does the back key act).
    int MenuDepth = 0;
    // 1 asks for a save on the next frame.
    int MustSave = 0;
    bool initialized = false;
    // Game seconds to the next readiness check of rewarded videos.
    float timeToCheckAdv = 0.0f;
    // Screen height / 1920: the scale of screen-pixel bands.
    float ScreenRatio = 1.0f;

    // ---- Advertising settings (set with the content).
    std::string androidGameId;
    bool enableTestMode = false;

    // ---- States and navigation.
    // Makes the screen match GameState. Every state change is the assignment followed by this.
    void UpdateUIPanel();
    // The first-frame set-up: the guild, or the opening story on a first run.
    void initialize();
    // Plays story event num unless one already plays.
    void PlayEvent(int num);
    // Fills the screen of `state` as its opening button does (prices, rows, party strip, icons), so
    // that the screen shows filled by whatever path the game enters it.
    void FillScreen(GS state);

    void OnHeroButton();
    void OnNPCButton();
    void OnMobButton();
    void OnGuildButton();
    void OnGuildButtonNoSave();
    void OnShopButton();
    void OnSmiteUpgadeButton();
    void OnGuildMasterButton();
    void OnPartyButton();
    void OnMissionButton();
    void OnSpecialMissionButton();
    void OnDungeonMenuButton();
    void OnEventButton();
    void OnAchievementButton();
    void OnOptionButton();

    // ---- Per-frame clocks and the back key.
    // A rewarded video can be shown now.
    bool CheckAdvertise();
    // Tells the player that the guild master's class changed to hero class newHero.
    void ChangeHeroMessage(int newHero);
    // The back key's route by state; acts only while no pop-up is open.
    void DoBackButtonUI();

    // ---- Fades, sounds and status texts.
    void FadeIn(float duration);
    void FadeOut(float duration);
    engine::Routine DoFadeIn(float duration);
    engine::Routine DoFadeOut(float duration);
    // Started by the caller on its own component.
    engine::Routine FlashScreen(float duration);
    engine::Routine StartSlow(float Amount, float sec);
    void PlaySound(int num);
    // Rewrites the status read-outs (gold, smite, level, experience) from the progress record.
    void UpdatePlayerIssue();
    void UpdateStaticText();
    // After a language change: every fixed text and font follows the new language.
    void SetFonts();
    void ButtonExit();
    void ExitOK();
    engine::Routine CloseGame();
    void RatePage();
    void ShowAchievementUI();
    void ShowLeaderboardUI();
    void PlayStaffRoll();
    // The accept callback of boxes that only inform.
    void ResultOK() {}

    // ---- Guild operations (defined with the guild hall).
    // The spouse leaves the guild.
    void Kicked();
    // The training ends at once with the outcome reached so far.
    void TrainingResult();
    // The gift or proposal is settled at once without its scene.
    void CancelGift();
    // Guild services (GameManagerGuildServices.cpp).
    void RefillSmite();
    void RefillSmiteOK();
    void RefillSmiteAD();
    void RefillSmiteADOK();
    void RefillSmiteADResult(services::AdResult result);
    void UpgradeSmiteLevel();
    void UpgradeSmiteLevelOK();
    void UpgradeSmiteStock();
    void UpgradeSmiteStockOK();
    void ButtonReloadCharacter();
    void ButtonReloadCharacterOK();
    void ButtonADReloadCharacter();
    void ButtonADReloadCharacterOK();
    void ButtonADReloadCharacterResult(services::AdResult result);
    void ButtonRecoverCharacter();
    void ButtonRecoverCharacterOK();
    engine::Routine FadeForReload();
    engine::Routine FadeForReloadAD();
    engine::Routine ADReloadCharacter();
    // Every roster member's affection may rise by up to maxFaction; the roster is saved.
    void GetGuildFaction(int maxFaction);
    // Recruitment draws (GameManagerDraws.cpp).
    bool NewCharacter(int bonus);
    int GetGachaCharacter(int bonus);
    bool NewNPC();
    int GetGachaNPC();
    bool CheckNPCRelease(int num);
    bool NewNPC(int Gacha);
    // Training (GameManagerTraining.cpp).
    void Training();
    void TrainingOK();
    void TrainLevelUp();
    void TrainLevel2Up();
    // Gifts and proposals (GameManagerGifts.cpp).
    void buyGift();
    void resultGiftOK();
    void resultProposeOK();
    void giftResult();
    void GiftTest();
    // Divorce (GameManagerGuild.cpp).
    void Divorce();
    void DivorceOK();

    // ---- Battle operations (defined with the battle).
    // Asks whether to leave the running battle.
    void Restart();
    // The description of one skill in the current language, its amount scaled by the level.
    std::string getSkillDesc(int Level, int SkillType, int target, int Subtype, float Param1,
                             float Param2) const;
    // The outcome of the last hit, run on the dying enemy's component; only the first decision of
    // a battle counts.
    engine::Routine StartSuccess(int index);
    engine::Routine StartFail(int index);
    // Both of the above: outcome is 1 for a success, -1 for a failure.
    engine::Routine StartOutcome(int outcome, int index);
    // The party has fallen (or the guild master in a dungeon run).
    void GameOver();
    // The guild members still free to step into the dungeon run.
    int GetEmptyCount() const;
    // The battle road: start, controls, outcome, clean-up and the dungeon floors.
    void OnBattleButton();
    void OnBattleButtonOK();
    void OnPatrolButton();
    void OnDungeonButton();
    engine::Routine FadeToBattle(int Area);
    // Draws the stage to fight from a stage table (the dungeon's or a special area's): a row at
    // random; no stage without the table.
    void DrawStage(const StageData* table);
    void PrepareBattle();
    void SetPartyIndex();
    void OnSkillButton(int num);
    void ButtonSpeed3X();
    void RestartOK();
    void Success();
    void Failed();
    void ResultSuccess();
    void ResultFail();
    void GetPartyLevel(int baseSeed);
    void GetPartyLevelOne();
    void GetNPCLevel(int num);
    void GetPartyFaction(int baseFaction, int maxFaction);
    engine::Routine fadeOutBattle();
    void FinalizeBattle();
    void RestartBattle();
    engine::Routine FadeToRestart();
    // The battle's templates and the parents of its fighters and of its party boxes.
    engine::Template PartyTemplate;
    engine::Template PartyUITemplate;
    engine::Template EnemyTemplate;
    engine::Ref<engine::Object> BattleFieldParent;
    engine::Ref<engine::Object> BattleUIParent;
    // What the party did in the battle, kept at the outcome so that level rolls asked for by a
    // later reward box never read fighters.
    struct PartyResult {
        bool valid = false;
        int setIndex = -1;
        int level = 0;
        int KillCount = 0;
        bool GotLastHit = false;
    };
    std::array<PartyResult, 4> BattleResults{};
    int ResultStageLevel = 0;
    // A battle start, an outcome, a floor change or a leave in progress.
    engine::RoutineHandle battleStartRoutine;
    engine::RoutineHandle outcomeRoutine;
    engine::RoutineHandle floorRoutine;
    engine::RoutineHandle floorFadeRoutine;
    bool isLeaving = false;
    int pendingOutcome = 0;  // 1 success, -1 failure, while the last-hit slow motion runs
    int pendingOutcomeIndex = -1;
    int pendingFloorBonus = 0;
    // Game seconds the won dungeon floor took, kept for its bonus before the timer restarts.
    float FloorSeconds = 0.0f;
    void KeepBattleResults();
    void SettlePendingOutcome();
    void CreateEnemy(int slot);
    void WriteSmiteReadOut();
    void WriteDungeonReadOuts(int shownScore);
    void ShowButtonEffect(int num);

    // The component's audio source: the program's one sound player, looked up at each use since
    // the installed player can change.
    engine::Audio& myAudio() const;

    // The store page address, a setting.
    static constexpr std::string_view kStorePageSetting = "store.page";
    // The smite refill interval and the most points one frame adds.
    static constexpr double kSmiteRefillMinutes = 5.0;
    static constexpr int kMaxRefillsPerFrame = 11;

    // Text strNum of the text table, with "[0]" filled when a value is given; the empty text while
    // no text table exists.
    static std::string Str(int strNum);
    static std::string Str(int strNum, const std::string& fill0);
    static std::string Str(int strNum, const std::string& fill0, const std::string& fill1);

protected:
    void Start() override;
    void Update() override;

private:
    void InitializeAdvertising();
    void StepAdvertiseCheck(float frameTime);
    void StepNewClassReveal();
    void StepZoom();
    void StepSmiteClock();
    void StepSmiteBars();
    void StepRosterCountdown();

    // The start-up ran (a progress record existed when the component started).
    bool started_ = false;
};

}  // namespace game
