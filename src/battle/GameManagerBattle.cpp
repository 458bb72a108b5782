#include <algorithm>
#include <string>

#include "battle/BattleStartUI.h"
#include "battle/ChangeBattleBack.h"
#include "battle/Character.h"
#include "battle/CharacterUIBox.h"
#include "battle/SkillButtons.h"
#include "data/StageManager.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "screens/MissionItem.h"
#include "screens/MissionMenu.h"
#include "services/Services.h"

namespace game {
namespace {

constexpr int kButtonSound = 29;
constexpr int kLeaveSound = 4;
constexpr int kSkillSound = 35;
// Both the zoom target and the value isZoomed is compared with, so a view already there is not
// zoomed again.
constexpr int kBattleStartAnchor = 3;
constexpr int kDungeonBack = 6;

void Label(const engine::Ref<SkillButtons>& button, int text) {
    if (SkillButtons* b = button.get()) b->SetLabelText(GameManager::Str(text), {});
}

// The SpecialMissionType of the special-mission screen's chosen row; event mission 0 when the
// screen or the row is missing.
int ChosenSpecialType(const MissionMenu* menu, int row) {
    const MissionItem* item = menu != nullptr && row >= 0 && row < static_cast<int>(menu->Missions.size())
                                  ? menu->Missions[static_cast<std::size_t>(row)].get()
                                  : nullptr;
    if (item == nullptr) {
        engine::Log::Warning("Battle: there is no special-mission row " + std::to_string(row) +
                             "; event mission 0 is fought");
        return 0;
    }
    return item->Special;
}

}  // namespace

// ---- Battle start.

void GameManager::OnBattleButton() {
    // A second press during the one-second fade would otherwise start another battle and take
    // stamina twice.
    if (battleStartRoutine.IsRunning()) return;
    PlaySound(kButtonSound);
    isDungeonAttack = false;
    int members = 0;
    if (const GuildMenu* hall = myGuildMenu.get()) {
        // Slots 1 to 3 are the companions; slot 0 is the guild master, who does not count here. A
        // dataIndex below 0 marks an empty slot. Without companions the player is asked first, and
        // OnBattleButtonOK starts the fight.
        for (std::size_t i = 1; i < hall->Party.size() && i < 4; ++i) {
            if (const PartyUIBox* box = hall->Party[i].get(); box != nullptr && box->dataIndex >= 0)
                ++members;
        }
    }
    if (members > 0) {
        battleStartRoutine = StartRoutine(FadeToBattle(nowArea));
        return;
    }
    if (MessageManager* message = myMessage.get()) {
        const engine::Ref<GameManager> self = this;
        message->SetMessage(Str(291), Str(292), -1, 1, [self] {
            if (self) self->OnBattleButtonOK();
        });
    }
}

void GameManager::OnBattleButtonOK() {
    // The answer can arrive later than the press, so the state is tested again, including whether
    // a battle is already on.
    if (battleStartRoutine.IsRunning() || GameState == GS::Battle) return;
    PlaySound(kButtonSound);
    battleStartRoutine = StartRoutine(FadeToBattle(nowArea));
}

void GameManager::OnPatrolButton() {
    if (battleStartRoutine.IsRunning()) return;
    PlaySound(kButtonSound);
    isDungeonAttack = false;
    battleStartRoutine = StartRoutine(FadeToBattle(-1));
}

void GameManager::OnDungeonButton() {
    if (battleStartRoutine.IsRunning()) return;
    PlaySound(kButtonSound);
    const PlayerData* player = PlayerData::one.get();
    const int rows = NPCCharaData ? NPCCharaData->CharacterDataTotal() : 0;
    // One flag per row of the member table, true for those who have joined. A row beyond the end
    // of AllGuildJoin stays false, and the list is rebuilt for each run.
    DungeonCharacters.assign(static_cast<std::size_t>(std::max(rows, 0)), false);
    for (std::size_t i = 0; i < DungeonCharacters.size(); ++i)
        DungeonCharacters[i] =
            player != nullptr && i < player->AllGuildJoin.size() && player->AllGuildJoin[i] > 0;
    isDungeonAttack = true;
    battleStartRoutine = StartRoutine(FadeToBattle(-1));
}

engine::Routine GameManager::FadeToBattle(int Area) {
    if (ZoomBackground* zoom = myZoomBack.get(); zoom != nullptr && zoom->isZoomed != kBattleStartAnchor)
        zoom->ZoomIn(kBattleStartAnchor);
    StartRoutine(DoFadeIn(1.0f));
    if (BGMmanager* music = myBGM.get()) music->Stop(1.0f);
    co_await engine::WaitSeconds(1.0);

    PlayerData* player = PlayerData::one.get();
    const StageManager* stages = Stages.get();
    if (isDungeonAttack) {
        Speed3x = false;
        if (player != nullptr) {
            player->DungeonLevel = 1;
            player->NowScore = 0;
        }
        BattleTimer = 0.0f;
        SpecialType = 0;
        isSpecialMode = true;
        nowArea = -1;
        DrawStage(stages == nullptr ? nullptr : stages->DungeonTable());
        WriteDungeonReadOuts(player == nullptr ? 0 : player->NowScore);
        if (engine::Object* set = DungeonSet.get()) set->SetActive(true);
    } else if (Area < 0) {
        if (engine::Object* set = DungeonSet.get()) set->SetActive(false);
        isSpecialMode = true;
        nowArea = -1;
        Speed3x = false;
        SpecialType = ChosenSpecialType(mySpecialMissionMenu.get(), nowSpecialArea);
        DrawStage(stages == nullptr ? nullptr : stages->EventAreaTable(SpecialType));
    } else {
        Speed3x = false;
        if (engine::Object* set = DungeonSet.get()) set->SetActive(false);
        SpecialType = -1;
        isSpecialMode = false;
        if (player != nullptr) player->RecentArea = Area;
        // Until the mission screen chooses the stage, the progress record's recent stage is fought.
        if (currentStageData == nullptr) {
            const StageData* table = stages == nullptr ? nullptr : stages->AreaTable(Area);
            if (player != nullptr && static_cast<std::size_t>(Area) < player->RecentStage.size())
                nowStage = player->RecentStage[static_cast<std::size_t>(Area)];
            currentStageData = table == nullptr ? nullptr : table->Stage(nowStage);
        }
    }
    if (currentStageData != nullptr) bossCount = currentStageData->MobCount;
    isBattleEnded = false;
    isLeaving = false;
    pendingOutcome = 0;
    pendingFloorBonus = 0;
    if (GuildMenu* hall = myGuildMenu.get()) {
        hall->ConsumeStamina(SpecialType >= 2 ? 20 : 10);
        // The guild master always fights, also before the party screen was ever opened.
        if (!hall->Party.empty() && hall->Party[0] && hall->Party[0]->dataIndex < 0)
            hall->SetPartyCharacter(0, 0, 0);
    }
    PrepareBattle();
    GameState = GS::Battle;
    SetPartyIndex();
    UpdateUIPanel();
    MustSave = 1;
    if (player != nullptr) player->SaveStage();
}

void GameManager::DrawStage(const StageData* table) {
    nowStage = engine::Random::Range(0, table == nullptr ? 1 : std::max(table->StageDataTotal(), 1));
    currentStageData = table == nullptr ? nullptr : table->Stage(nowStage);
}

void GameManager::PrepareBattle() {
    isBattleStarted = false;
    engine::Time::SetTimeScale(Speed3x ? 3.0f : 1.0f);
    if (engine::Image* back = SpeedButtonBack.get()) back->SetEnabled(Speed3x);
    // With -1 here, CreditExp pays the current class unless LastClass is set during the battle.
    LastClass = -1;
    mainTarget = -1;
    forceTarget = false;
    engine::Runtime& rt = object().runtime();
    for (int i = 0; i < Character::kSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // Emptied before the template is tried, so a slot whose fighter cannot be made does not
        // keep one from the previous battle.
        Party[slot] = nullptr;
        engine::Object* fighter =
            PartyTemplate ? rt.Instantiate(PartyTemplate, BattleFieldParent.get()) : nullptr;
        if (fighter == nullptr) continue;
        fighter->SetName("Party" + std::to_string(i));
        Character* character = fighter->GetComponent<Character>();
        if (character != nullptr) {
            // Index, table, order and box are filled in while the fighter has not yet been
            // activated here; SetActive comes last for that reason. Slot 0 reads the hero table,
            // the others the member table.
            character->partyIndex = i;
            character->myType = i == 0 ? Character::kHeroTable : Character::kMemberTable;
        }
        // Every fighter holds its party box's battle order from the start, also an empty slot's
        // fighter that is never set up: the four orders stay distinct, so a box dropped in the
        // band of an empty slot finds that slot and changes nothing.
        const GuildMenu* hall = myGuildMenu.get();
        const PartyUIBox* partyBox =
            hall != nullptr && slot < hall->Party.size() ? hall->Party[slot].get() : nullptr;
        if (character != nullptr && partyBox != nullptr) character->orderIndex = partyBox->orderIndex;
        if (engine::Object* box =
                PartyUITemplate ? rt.Instantiate(PartyUITemplate, BattleUIParent.get()) : nullptr) {
            box->SetName("PartyUI" + std::to_string(i));
            box->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
            box->SetActive(true);
            if (character != nullptr) character->myUI = box->GetComponent<CharacterUIBox>();
        }
        // Stays null when the new object has no Character, and the other methods skip such a slot.
        Party[slot] = character;
        fighter->SetActive(true);
    }
    for (int j = 0; j < Character::kSlots; ++j)
        CreateEnemy(j);
    Label(SkillButton[0], 51);
    WriteSmiteReadOut();
    GotSuccess = false;
    if (ChangeBattleBack* back = myBattleBack.get()) {
        int index = kDungeonBack;
        // An ordinary area uses its own number. Special missions map type 0 to -1, type 1 to 4 and
        // higher types to 5, so a type 3 mission shows background 5; the dungeon keeps 6.
        if (!isDungeonAttack)
            index = nowArea >= 0 ? nowArea : SpecialType == 0 ? -1 : SpecialType == 1 ? 4 : 5;
        back->SetBack(index);
    }
    if (BattleStartUI* banner = myBattleStart.get()) {
        banner->object().SetActive(true);
        banner->Do();
    }
}

// Fills one enemy slot, both at battle start and when FadeToRestart replaces a floor's enemies. It
// overwrites the slot without destroying what was there, so a caller replacing an enemy must
// destroy the old one first.
void GameManager::CreateEnemy(int slot) {
    const auto j = static_cast<std::size_t>(slot);
    BossMob[j] = nullptr;
    engine::Object* enemy =
        EnemyTemplate ? object().runtime().Instantiate(EnemyTemplate, BattleFieldParent.get()) : nullptr;
    if (enemy == nullptr) return;
    enemy->SetName("Enemy" + std::to_string(slot));
    if (Character* character = enemy->GetComponent<Character>()) {
        // Index and registration come before activation, so the enemy can be found through BossMob
        // once it is active.
        character->partyIndex = slot;
        BossMob[j] = character;
    }
    enemy->SetActive(true);
}

// Shows 0 when there is no progress record. Called at battle start and again on each new dungeon
// floor.
void GameManager::WriteSmiteReadOut() {
    const PlayerData* player = PlayerData::one.get();
    if (engine::Text* smite = SmiteDamageText.get())
        smite->SetText(Str(30) + " " + Str(175) + " " +
                       std::to_string(player == nullptr ? 0 : player->SmiteDamage));
}

// Makes partyIndex agree with the array position on both sides; the outcome methods use such an
// index to find the fighter in Party.
void GameManager::SetPartyIndex() {
    for (int i = 0; i < Character::kSlots; ++i) {
        if (Character* c = Party[static_cast<std::size_t>(i)].get()) c->partyIndex = i;
        if (Character* c = BossMob[static_cast<std::size_t>(i)].get()) c->partyIndex = i;
    }
}

// Despite the name, this counts the rows still flagged true in DungeonCharacters, which
// OnDungeonButton sets for joined members. WriteDungeonReadOuts displays the number.
int GameManager::GetEmptyCount() const {
    return static_cast<int>(std::count(DungeonCharacters.begin(), DungeonCharacters.end(), true));
}

// ---- Controls and retreat.

void GameManager::OnSkillButton(int num) {
    // Buttons 1 to 3 act through the guild master and do nothing when slot 0 is empty. Button 0
    // works without him.
    Character* master = Party[0].get();
    switch (num) {
        case 0:
            PlaySound(kLeaveSound);
            ShowButtonEffect(0);
            Restart();
            break;
        case 1:
        case 2: {
            // Button 1 is skill 0 and button 2 is skill 1. Sound and effect follow only when the
            // count has run down to 0 and CastSkill accepts, so a refused press stays silent.
            const auto k = static_cast<std::size_t>(num - 1);
            if (master != nullptr && master->SkillCount[k] <= 0.0f && master->CastSkill(num - 1)) {
                PlaySound(kSkillSound);
                ShowButtonEffect(num);
            }
            break;
        }
        case 3: {
            const PlayerData* player = PlayerData::one.get();
            // Needs at least one smite in stock, and the effect appears only if Smite reports that
            // it happened.
            if (master != nullptr && player != nullptr && player->nowSmite > 0 && master->Smite(0))
                ShowButtonEffect(3);
            break;
        }
        default:
            break;
    }
}

void GameManager::ShowButtonEffect(int num) {
    // num must be a valid index into SkillButton, as it is not checked here; OnSkillButton passes
    // 0 to 3.
    SkillButtons* button = SkillButton[static_cast<std::size_t>(num)].get();
    if (button == nullptr || !ButtonEffect) return;
    if (engine::Object* effect = object().runtime().Instantiate(ButtonEffect, &button->object())) {
        effect->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
        effect->SetActive(true);
    }
}

void GameManager::ButtonSpeed3X() {
    Speed3x = !Speed3x;
    if (engine::Image* back = SpeedButtonBack.get()) back->SetEnabled(Speed3x);
    // Takes effect immediately, and RestartBattle reads Speed3x again to carry the choice to the
    // next floor.
    engine::Time::SetTimeScale(Speed3x ? 3.0f : 1.0f);
}

void GameManager::Restart() {
    // No question is asked once the exit is under way. The box alone changes nothing; the battle
    // runs on until RestartOK.
    if (isLeaving) return;
    if (MessageManager* message = myMessage.get()) {
        const engine::Ref<GameManager> self = this;
        message->SetMessage(Str(206), Str(207), -1, 1, [self] {
            if (self) self->RestartOK();
        });
    }
}

void GameManager::RestartOK() {
    // The battle ends once, whichever way out is taken and however often.
    if (isLeaving || GameState != GS::Battle) return;
    // Set before fadeOutBattle starts, because SettlePendingOutcome reads it to decide whether a
    // won dungeon floor may lead to another.
    isLeaving = true;
    // Only an undecided battle counts as a retreat. Between dungeon floors isBattleEnded is still
    // true, so leaving there sends no retreat event.
    const bool retreat = !isBattleEnded;
    StartRoutine(fadeOutBattle());
    if (!retreat || !services::Services::Installed()) return;
    const PlayerData* player = PlayerData::one.get();
    if (player == nullptr) return;
    const int area = player->RecentArea;
    const int stage = area >= 0 && static_cast<std::size_t>(area) < player->RecentStage.size()
                          ? player->RecentStage[static_cast<std::size_t>(area)]
                          : 0;
    // Area packs both numbers into one: stage 7 of area 2 is sent as 207.
    services::Services::analytics().SendEvent("StageRetreat", {{"MaxLevel", player->MaxLevelOfAll},
                                                               {"CharaSum", player->SumHero},
                                                               {"LevelSum", player->SumLevel},
                                                               {"GuildSum", player->SumGuild},
                                                               {"myLevel", player->Level},
                                                               {"Area", stage + 100 * area}});
}

}  // namespace game
