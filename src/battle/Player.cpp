#include "battle/Player.h"

#include <algorithm>
#include <string>

#include "battle/CharacterUIBox.h"
#include "battle/CosmeticRandom.h"
#include "battle/SkillButtons.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr float kStartCooldown = 3.0f;
constexpr int kStaminaCost = 20;
constexpr int kMinAffection = -500;
constexpr int kFreeSmiteMission = 4;
constexpr int kClassLockBuff = 0;
constexpr float kSmiteCooldown = 10.0f;

using screen_switch::Show;
using screen_switch::ShowObjectOf;

}  // namespace

float Player::FormationHeight(int order) {
    static constexpr float kHeights[] = {2.0f, 1.3f, 2.6f, 1.9f};
    return order >= 0 && order < 4 ? kHeights[order] : 0.0f;
}

void Player::Start() {
    isFriendly = true;
    SetPosition(true);
    SkillCount = {0.0f, 0.0f};
    initialized = false;
    usedSmite = false;
    // partyIndex must be set before Start, since this flag decides the leader's rules in
    // Initialize and Die.
    isPlayer = partyIndex == 0;
    myTarget = 0;
    // Down until Initialize succeeds, so an unfilled slot does not count as standing when Die
    // looks for survivors.
    isDead = true;
    GotLastHit = false;
}

PartyUIBox* Player::PartyBox() const {
    const GameManager* gm = GameManager::one.get();
    const GuildMenu* hall = gm != nullptr ? gm->myGuildMenu.get() : nullptr;
    if (hall == nullptr || partyIndex < 0 || static_cast<std::size_t>(partyIndex) >= hall->Party.size())
        return nullptr;
    return hall->Party[static_cast<std::size_t>(partyIndex)].get();
}

void Player::SetPosition(bool isInstant) {
    const float t = FormationHeight(orderIndex);
    // The height t moves the spot up and back in depth by the same amount. Order 2 has t = 2.6,
    // which gives PitchX - 1.5, PitchY + 2.6 and PitchZ - 0.4.
    TargetPosition = {PitchX - 0.5f * static_cast<float>(orderIndex) - 0.5f, PitchY + t, PitchZ + t - 3.0f};
    if (isInstant) transform().SetLocalPosition(TargetPosition);
}

void Player::ShowBoxBars(bool on) {
    if (engine::SpriteRenderer* body = mySprite.get()) body->SetEnabled(on);
    CharacterUIBox* box = myUI.get();
    if (box == nullptr) return;
    ShowObjectOf(box->HPFill, on);
    ShowObjectOf(box->MPFill, on);
    ShowObjectOf(box->HPLabel, on);
    ShowObjectOf(box->MPLabel, on);
}

void Player::WriteBoxLabels() {
    CharacterUIBox* box = myUI.get();
    if (box == nullptr) return;
    if (engine::Text* name = box->NameLabel.get()) name->SetText(myName);
    if (engine::Text* cls = box->ClassLabel.get())
        cls->SetText(ClassName + "  " + GameManager::Str(140) + " " + std::to_string(level));
    // Links the box back to this fighter; the labels above are written from the current data, so
    // this runs again after each change of member or class in this code.
    box->myCharacter = this;
}

void Player::Initialize() {
    // Set only at the end of a successful run, so a call that found no usable box can be repeated
    // later.
    if (initialized) return;
    GameManager* gm = GameManager::one.get();
    const PartyUIBox* partyBox = PartyBox();
    // An empty box, or one whose row names nothing, keeps its fighter hidden and down.
    if (gm == nullptr || partyBox == nullptr || partyBox->dataIndex < 0 ||
        !SetMyData(partyBox->dataIndex, myType, 0)) {
        ShowBoxBars(false);
        return;
    }
    ShowBoxBars(true);
    orderIndex = partyBox->orderIndex;
    Show(HP_Bar, true);
    if (isPlayer) {
        for (std::size_t i = 0; i < 2; ++i) {
            // Skills 0 and 1 belong to buttons 1 and 2, hence the shift by one.
            if (SkillButtons* button = gm->SkillButton[i + 1].get())
                button->SetLabelText(SkillName[i], GameManager::Str(248, std::to_string(SkillMana[i])));
        }
    }
    WriteBoxLabels();
    nowHP = maxHP;
    nowMP = maxMP;
    Agro = 0.0f;
    // Must come before UpdateUI, which would otherwise replace the class label just written with
    // the text for a fallen fighter.
    isDead = false;
    if (CharacterUIBox* box = myUI.get()) box->ResetPosition();
    GotLastHit = false;
    UpdateUI();
    myState = AIState::Idle;
    if (isPlayer) {
        SkillCount = {kStartCooldown, kStartCooldown};
        SmiteCounter = kStartCooldown;
    } else {
        // Members start with random waits of up to 6 seconds, so their first skills are spread
        // out, while the leader has a fixed 3.
        for (float& count : SkillCount)
            count = engine::Random::Range(0.0f, 6.0f);
    }
    AttackCoolDown = WaitDelay * engine::Random::Range(0.5f, 1.5f);
    initialized = true;
    isDead = false;
    SetPosition(true);
}

void Player::WriteReadOut(engine::Text& label, ReadOut& shown, long long now, long long max,
                          std::string (*write)(long long, long long)) {
    if (shown.shown && shown.now == now && shown.max == max && label.text() == shown.text) return;
    shown = ReadOut{now, max, write(now, max), true};
    label.SetText(shown.text);
}

void Player::UpdateUI() {
    CharacterUIBox* box = myUI.get();
    if (box == nullptr) return;
    if (engine::Image* fill = box->HPFill.get())
        fill->transform().SetLocalScale({maxHP > 0.0f ? nowHP / maxHP : 0.0f, 1.0f, 1.0f});
    const auto outOf = [](long long now, long long max) {
        return std::to_string(now) + " / " + std::to_string(max);
    };
    if (engine::Text* label = box->HPLabel.get())
        WriteReadOut(*label, shownHP_, static_cast<long long>(nowHP), static_cast<long long>(maxHP), outOf);
    if (engine::Image* fill = box->MPFill.get())
        fill->transform().SetLocalScale({maxMP > 0.0f ? nowMP / maxMP : 0.0f, 1.0f, 1.0f});
    if (engine::Text* label = box->MPLabel.get())
        WriteReadOut(*label, shownMP_, static_cast<long long>(nowMP), static_cast<long long>(maxMP), outOf);
    if (engine::Text* label = box->DamageDeal.get())
        WriteReadOut(*label, shownDamage_, DamageDeal, 0,
                     [](long long dealt, long long) { return "Dmg: " + std::to_string(dealt); });
    if (isDead) {
        if (engine::Text* cls = box->ClassLabel.get()) cls->SetText(GameManager::Str(162));
    }
}

// With no free row this gives -1 and with one it gives that row, without drawing. Otherwise it
// draws over all rows until a free one comes up, and after 501 misses settles for the last free
// row. It only reads the flags and does not claim the row.
int Player::GetEmptyNPC() const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return -1;
    const std::vector<bool>& free = gm->DungeonCharacters;
    int count = 0;
    int last = -1;
    for (std::size_t row = 0; row < free.size(); ++row) {
        if (free[row]) {
            ++count;
            last = static_cast<int>(row);
        }
    }
    if (count <= 1) return last;
    for (int draw = 0; draw < 501; ++draw) {
        const int row = engine::Random::Range(0, static_cast<int>(free.size()));
        if (free[static_cast<std::size_t>(row)]) return row;
    }
    return last;
}

void Player::LieDown() {
    transform().SetLocalRotation(90.0f);
    transform().SetLocalScale({0.6f, 1.0f, 1.0f});
    SpritePitch = {-0.8f, 0.4f, 0.0f};
}

void Player::Die(int /*hitter*/) {
    // A fighter already down has paid for its fall: a late projectile or skill changes nothing.
    if (isDead) return;
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr) return;
    gm->PlaySound(Gender == 1 ? 6 : 7);
    // The leader, and everyone outside a dungeon attack, really falls here and pays stamina; a
    // member in a dungeon attack is replaced if a free row can be loaded.
    if (!gm->isDungeonAttack || isPlayer) {
        LieDown();
        const PartyUIBox* partyBox = PartyBox();
        GuildMenu* hall = gm->myGuildMenu.get();
        const int s = partyBox != nullptr ? partyBox->guildIndex : -1;
        if (hall != nullptr && s >= 0 && static_cast<std::size_t>(s) < hall->GuildCharacters.size()) {
            int& stamina = hall->GuildCharacters[static_cast<std::size_t>(s)].Stamina;
            // Floored at zero, so 15 becomes 0. The new value goes to the hall's row and to
            // PlayerData before SaveGuildBoxOne is called.
            stamina = std::max(stamina - kStaminaCost, 0);
            if (player != nullptr && static_cast<std::size_t>(s) < player->GuildStamina.size())
                player->GuildStamina[static_cast<std::size_t>(s)] = stamina;
            hall->SetStamina(false);
            if (player != nullptr) player->SaveGuildBoxOne(s);
        }
    } else {
        const int n = GetEmptyNPC();
        if (n >= 0 && SetMyData(n, myType, 0)) {
            SetEffect(29);
            WriteBoxLabels();
            nowHP = maxHP;
            nowMP = maxMP;
            isDead = false;
            // Leaves before the fall is recorded: the slot fights on with the new member at full
            // HP and MP.
            return;
        }
        LieDown();
    }
    nowHP = 0.0f;
    // Has to be set before the survivor loop below, or this fighter would count as still standing.
    isDead = true;
    // In a dungeon attack the leader's fall ends the battle even if members still stand.
    if (isPlayer && gm->isDungeonAttack) {
        if (BGMmanager* music = gm->myBGM.get()) music->Stop(1.0f);
        gm->GameOver();
        return;
    }
    if (!isPlayer && !gm->isDungeonAttack && player != nullptr && setIndex >= 0 &&
        static_cast<std::size_t>(setIndex) < player->AllGuildFaction.size()) {
        int& affection = player->AllGuildFaction[static_cast<std::size_t>(setIndex)];
        // The higher the affection, the larger the possible loss: at 200 the upper bound is 200 /
        // 10 + 10 = 30. The result stops at -500.
        const int loss =
            affection < 1 ? engine::Random::Range(5, 15) : engine::Random::Range(5, affection / 10 + 10);
        affection = std::max(affection - loss, kMinAffection);
    }
    for (const engine::Ref<Character>& fighter : gm->Party) {
        if (fighter && fighter->initialized && !fighter->isDead) return;
    }
    if (BGMmanager* music = gm->myBGM.get()) music->Stop(1.0f);
    gm->GameOver();
}

bool Player::Smite(int /*type*/) {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return false;
    const bool free = gm->SpecialType == kFreeSmiteMission;
    // Every refusal comes before the first change, so a false result means no charge was spent and
    // no cooldown started.
    if ((player->nowSmite < 1 && !free) || usedSmite || gm->isBattleEnded || isDead || SmiteCounter > 0.0f)
        return false;
    // A target slot that names no enemy slot means no target at all.
    if (myTarget < 0 || myTarget >= kSlots) return false;
    const engine::DateTime now = engine::Clock::Now();
    // The refill time is set only from a full stock and before the charge is taken; with 4 of 5
    // left, the wait already running is kept.
    if (player->nowSmite >= player->maxSmite) player->timeToRefillSmite = now.AddMinutes(5.0);
    if (!free) {
        player->nowSmite -= 1;
        gm->UpdatePlayerIssue();
    }
    StartRoutine(gm->FlashScreen(0.1f));
    gm->PlaySound(13);
    Character* target = gm->BossMob[static_cast<std::size_t>(myTarget)].get();
    if (target != nullptr) target->SetEffect(28);
    SmiteCounter = kSmiteCooldown;

    // The lock holds while its stored end time is not earlier than now; a BuffTime list too short
    // to hold it counts as unlocked.
    const bool classLocked = static_cast<std::size_t>(kClassLockBuff) < player->BuffTime.size() &&
                             !(player->BuffTime[kClassLockBuff] < now);
    if (!classLocked) {
        // Kept before SetRandomHero runs, while player->Class is read again after it for
        // ChangeMyData.
        gm->LastClass = player->Class;
        SetEffect(29);
        if (GuildMenu* hall = gm->myGuildMenu.get()) hall->SetRandomHero();
        // The class actually installed: ChangedHero stays -1 when no other class could be drawn.
        ChangeMyData(player->Class, kHeroTable);
        WriteBoxLabels();
        StartRoutine(doExtacy(0.3f, 0.15f));
        gm->ChangedHero = -1;
        const engine::Vec3 offset{CosmeticRandom::Range(-0.1f, 0.1f), CosmeticRandom::Range(0.1f, 0.3f),
                                  0.0f};
        if (engine::Object* banner = ShowOnCanvas(gm->ClassNameText, transform().position() + offset))
            banner->SetActive(true);
    }
    // The enemy may have gone with the class change's effects; read the slot again.
    if (Character* struck = gm->BossMob[static_cast<std::size_t>(myTarget)].get())
        struck->Hit(partyIndex, static_cast<float>(player->SmiteDamage), 2, false, false, false);
    return true;
}

}  // namespace game
