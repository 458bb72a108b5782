#include "guild/Giftdemo.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {
namespace {

constexpr int kSpouseRow = 11;
constexpr int kSpousePicture = 34;
const engine::Vec3 kUp{0.0f, 0.5f, 0.0f};

float Wobble() {
    // The sine swings between -1 and 1, so the tilt runs from -6 to 2, centred on -2 rather than
    // upright. An actor keeps its last tilt after a walk until TurnActor sets 0.
    return std::sin(20.0f * static_cast<float>(engine::Time::time())) * 4.0f - 2.0f;
}

void PlaceActor(const engine::Ref<Actor>& a, engine::Vec3 pos) {
    if (Actor* actor = a.get()) actor->transform().SetLocalPosition(pos);
}

void TurnActor(const engine::Ref<Actor>& a, float degrees) {
    if (Actor* actor = a.get()) actor->SetRotation(degrees);
}

engine::Vec3 Above(const engine::Ref<Actor>& a) {
    return a ? a->transform().position() + kUp : kUp;
}

// The jealousy of an accepted proposal or a gift settled at once: every row but the partner above
// 500 loses up to (top - 1); rows that changed outside the roster are saved with their records.
void Jealousy(PlayerData& p, int partner, int top) {
    for (std::size_t r = 0; r < p.AllGuildFaction.size(); ++r) {
        if (static_cast<int>(r) == partner || p.AllGuildFaction[r] <= 500) continue;
        // A top of 0 or less means no loss and spares Range an empty span. With top 4 the draw is
        // 0 to 3, and a drawn 0 skips the save because nothing changed.
        const int loss = top > 0 ? engine::Random::Range(0, top) : 0;
        if (loss == 0) continue;
        p.AllGuildFaction[r] -= loss;
        p.SaveNPC(static_cast<int>(r));
    }
    guild_ops::FloorAffection(p);
}

}  // namespace

GameManager* Giftdemo::Manager() const {
    return GameManager::one.get();
}

void Giftdemo::Start() {
    Remember();
}

void Giftdemo::Remember() {
    // Only the first call records the places. By a later call the actors may have walked off their
    // marks, and taking those positions would shift every replay.
    if (remembered_) return;
    if (Hero) PlayerPos = Hero->transform().localPosition();
    if (Partner) PartnerPos = Partner->transform().localPosition();
    remembered_ = true;
}

bool Giftdemo::ProposalAccepted(int roll) {
    return roll < 40;
}

void Giftdemo::Set(int playerImage, int partnerImage, int partnerNum, bool Propose) {
    Remember();
    GameManager* gm = Manager();
    const PlayerData* p = PlayerData::one.get();
    if (partnerNum == kSpouseRow && p != nullptr && p->EngagedNPC == kSpouseRow)
        partnerImage = kSpousePicture;
    if (Actor* hero = Hero.get()) hero->Reset(PictureOf(gm ? gm->HeroSpriteData : nullptr, playerImage));
    if (Actor* partner = Partner.get())
        partner->Reset(PictureOf(gm ? gm->NPCSpriteData : nullptr, partnerImage));
    const engine::Vec3 zero{};
    // A position of exactly zero counts as never recorded, so the actor stays where it stands
    // instead of being pulled to the origin.
    if (!(PlayerPos == zero)) PlaceActor(Hero, PlayerPos);
    if (!(PartnerPos == zero)) PlaceActor(Partner, PartnerPos);
    myPartner = partnerNum;
    isPropose = Propose;
    phase = Phase::Idle;
    doFade = false;
    if (engine::Text* t = titleText.get())
        t->SetText(gm ? GameManager::Str(Propose ? 285 : 284, guild_ops::MemberName(*gm, partnerNum)) : "");
    if (gm && gm->myBGM) gm->myBGM->Stop(0.2f);
}

void Giftdemo::Play() {
    StartRoutine(DoPlay());
}

engine::Routine Giftdemo::DoPlay() {
    phase = Phase::Animating;
    if (Partner) Partner->object().SetActive(false);
    if (Hero) Hero->object().SetActive(true);
    doFade = false;
    co_await engine::WaitSeconds(0.3f);
    GameManager* gm = Manager();
    if (gm == nullptr) co_return;
    if (gm->myBGM) gm->myBGM->Play(9);
    if (Hero) Hero->Flip(true);

    // The offset shrinks from 0.25 to about 0, which brings the hero in along x to its recorded
    // place. Adding the frame time to t makes the walk last half a second at any frame rate.
    for (float t = 0.0f; t < 0.5f; t += engine::Time::deltaTime()) {
        PlaceActor(Hero, PlayerPos + engine::Vec3{(0.5f - t) * 0.5f, 0.0f, 0.0f});
        TurnActor(Hero, Wobble());
        co_await engine::NextFrame();
    }
    TurnActor(Hero, 0.0f);
    co_await engine::WaitSeconds(0.2f);

    if (Hero) Hero->Flip(false);
    for (float t = 0.0f; t < 0.5f; t += engine::Time::deltaTime()) {
        PlaceActor(Hero, PlayerPos + engine::Vec3{t * 0.5f, 0.0f, 0.0f});
        TurnActor(Hero, Wobble());
        co_await engine::NextFrame();
    }
    co_await engine::WaitSeconds(0.2f);

    // The partner is lifted to the start of its drop, 0.25 above its place, before it is switched
    // on, so it never appears at the lower spot first.
    PlaceActor(Partner, PartnerPos + engine::Vec3{0.0f, 0.25f, 0.0f});
    if (Partner) {
        Partner->Flip(false);
        Partner->SetRotation(0.0f);
        Partner->object().SetActive(true);
    }
    gm->PlaySound(19);
    for (float t = 0.0f; t < 0.5f; t += engine::Time::deltaTime()) {
        PlaceActor(Partner, PartnerPos + engine::Vec3{0.0f, (0.5f - t) * 0.5f, 0.0f});
        TurnActor(Partner, Wobble());
        co_await engine::NextFrame();
    }
    TurnActor(Partner, 0.0f);
    gm->PlaySound(23);
    if (Hero) Hero->Motion(1);
    co_await engine::WaitSeconds(0.5f);

    if (Partner) Partner->Flip(true);
    co_await engine::WaitSeconds(0.6f);

    // The hero moves on from where the second walk left it and ends about 0.25 + 0.65 = 0.9 beyond
    // its place. The partner is placed from its own mark each frame and ends about 0.6 the other
    // way, so the two approach each other.
    for (float t = 0.0f; t < 1.0f; t += engine::Time::deltaTime()) {
        if (Hero) {
            engine::Vec3 at = Hero->transform().localPosition();
            at.x += engine::Time::deltaTime() * 0.65f;
            PlaceActor(Hero, at);
        }
        PlaceActor(Partner, PartnerPos - engine::Vec3{t * 0.6f, 0.0f, 0.0f});
        TurnActor(Hero, Wobble());
        TurnActor(Partner, Wobble());
        co_await engine::NextFrame();
    }
    gm->PlaySound(24);
    guild_ops::SpawnEffect(*gm, 30, Above(Partner));
    TurnActor(Hero, 0.0f);
    TurnActor(Partner, 0.0f);
    co_await engine::WaitSeconds(1.0f);

    if (isPropose) {
        co_await ProposeOutcome();
    } else {
        co_await GiftOutcome();
    }
}

engine::Routine Giftdemo::GiftOutcome() {
    GameManager* gm = Manager();
    PlayerData* p = PlayerData::one.get();
    int* a = p ? guild_ops::Affection(*p, myPartner) : nullptr;
    if (gm == nullptr || a == nullptr) co_return;
    // Set before anything changes, so a Cancel during the closing wait only closes and cannot add
    // a second gain.
    phase = Phase::Decided;
    const int gain = engine::Random::Range(5, 100);
    *a += gain;
    const std::string name = guild_ops::MemberName(*gm, myPartner);
    const std::string g = std::to_string(gain);
    std::string body;
    // The new total is tested first: a partner still below 1 after the gain gets text 83 however
    // large the gain was. Otherwise the gain picks the heading, for example 81 for a gain of 6 and
    // 80 for 8 or more.
    if (*a < 1) {
        body = GameManager::Str(83, name) + "\r\n" + GameManager::Str(275, name, g);
    } else {
        const int head = gain >= 8 ? 80 : (gain >= 4 ? 81 : 82);
        body = GameManager::Str(head, name) + "\r\n" + GameManager::Str(84, name, g) + "\r\n" +
               GameManager::Str(275, name, g);
    }
    guild_ops::Notice(*gm, GameManager::Str(79), body);
    GuildMenu* hall = gm->myGuildMenu.get();
    if (hall) hall->SetFocusCharacter(hall->FocusIndex);
    const int spouse = p->EngagedNPC;
    // A spouse who is not the receiver pays three times the gain, so a gift worth 20 to someone
    // else costs the spouse 60.
    if (spouse >= 0 && spouse != myPartner) {
        if (int* s = guild_ops::Affection(*p, spouse)) *s -= 3 * gain;
        p->SaveGuildBox(spouse);
    }
    p->SavePlayer();
    p->SaveGuildBox(myPartner);
    if (gm->myBGM) gm->myBGM->Stop(0.6f);
    co_await engine::WaitSeconds(1.0f);
    Close();
}

engine::Routine Giftdemo::ProposeOutcome() {
    GameManager* gm = Manager();
    PlayerData* p = PlayerData::one.get();
    int* a = p ? guild_ops::Affection(*p, myPartner) : nullptr;
    if (gm == nullptr || a == nullptr) co_return;
    const int roll = engine::Random::Range(0, 100) - 15 * p->Kicked;
    if (!ProposalAccepted(roll)) {
        phase = Phase::Decided;
        Refuse(*gm, *p, *a, guild_ops::MemberName(*gm, myPartner));
        if (gm->myBGM) gm->myBGM->Stop(0.6f);
        co_await engine::WaitSeconds(1.0f);
        Close();
        co_return;
    }
    phase = Phase::Accepting;
    p->Kicked = 0;
    gm->PlaySound(23);
    if (Partner) Partner->Motion(1);
    guild_ops::SpawnEffect(*gm, 30, Above(Partner));
    co_await engine::WaitSeconds(0.5f);
    gm->PlaySound(23);
    if (Hero) Hero->Motion(1);
    guild_ops::SpawnEffect(*gm, 30, Above(Hero));
    co_await engine::WaitSeconds(1.0f);
    doFade = true;
    fadeIn_ = gm->StartRoutine(gm->DoFadeIn(0.3f));
    co_await engine::WaitSeconds(0.5f);
    FinishAccepted(true);
    if (gm->myBGM) gm->myBGM->Stop(0.6f);
    co_await engine::WaitSeconds(1.0f);
    Close();
}

// Records the marriage without waiting, so the full scene, Cancel and SettleAtOnce can all use it.
// The scene flag affects one thing: only the full scene grants the achievement for leaving an
// earlier spouse.
void Giftdemo::FinishAccepted(bool scene) {
    GameManager* gm = Manager();
    PlayerData* p = PlayerData::one.get();
    if (gm == nullptr || p == nullptr) return;
    phase = Phase::Decided;
    p->Kicked = 0;
    const std::string name = guild_ops::MemberName(*gm, myPartner);
    guild_ops::Notice(*gm, GameManager::Str(86),
                      GameManager::Str(87, name) + "\r\n" + GameManager::Str(88, name));
    const int old = p->EngagedNPC;
    if (old >= 0 && old != myPartner) {
        if (int* s = guild_ops::Affection(*p, old)) *s = -500;
        // The old spouse leaves the roster with the new one: its record is saved now.
        p->SaveNPC(old);
        if (scene) p->SetAchieveMent(achievementEndOfLove);
    }
    Jealousy(*p, myPartner, 100);
    // Has to be set before the roster is rebuilt below, because ReloadGuildCharacters reserves
    // slot 1 for the engaged member.
    p->EngagedNPC = myPartner;
    p->SetAchieveMent(achievementLovers);
    if (const CharacterSet* row = guild_ops::MemberRow(*gm, myPartner)) {
        if (row->Gender == 1) p->SetAchieveMent(achievementHesAManButItsOk);
    }
    if (myPartner >= 20 && myPartner <= 29) p->SetAchieveMent(achievementNotAHumanButItsOk);
    if (services::Services::Installed()) {
        services::PreferenceStore& prefs = services::Services::preferences();
        if (prefs.HasKey("ProposeCount")) {
            const int n = prefs.GetInt("ProposeCount") + 1;
            prefs.SetInt("ProposeCount", n);
            if (n >= 5) p->SetAchieveMent(achievementCasanova);
        } else {
            prefs.SetInt("ProposeCount", 1);
        }
    }
    if (GuildMenu* hall = gm->myGuildMenu.get()) hall->ReloadGuildCharacters(false);
    CommonEnd();
}

void Giftdemo::Refuse(GameManager& gm, PlayerData& p, int& affection, const std::string& name) {
    p.Kicked += 1;
    affection -= 100;
    p.SetAchieveMent(achievementRefused);
    guild_ops::Notice(gm, GameManager::Str(89), GameManager::Str(90, name));
    CommonEnd();
}

void Giftdemo::CommonEnd() {
    GameManager* gm = Manager();
    PlayerData* p = PlayerData::one.get();
    if (gm == nullptr || p == nullptr) return;
    phase = Phase::Decided;
    if (GuildMenu* hall = gm->myGuildMenu.get()) hall->SetFocusCharacter(hall->FocusIndex);
    p->SavePlayer();
    p->SaveGuildBox(-1);
}

void Giftdemo::Close() {
    GameManager* gm = Manager();
    if (gm == nullptr) return;
    if (doFade) {
        // An early Cancel can arrive while the cover is still darkening. Stopping that routine
        // first keeps two fades from driving the cover at once.
        gm->StopRoutine(fadeIn_);
        gm->StartRoutine(gm->DoFadeOut(0.5f));
        doFade = false;
    }
    phase = Phase::Idle;
    gm->giftResult();
}

void Giftdemo::Cancel() {
    switch (phase) {
        // In both phases no result has been drawn yet, so it is drawn and applied now, without the
        // rest of the animation.
        case Phase::Idle:
        case Phase::Animating:
            SettleAtOnce();
            break;
        case Phase::Accepting:
            FinishAccepted(false);
            break;
        case Phase::Decided:
            break;
    }
    Close();
}

void Giftdemo::SettleAtOnce() {
    GameManager* gm = Manager();
    PlayerData* p = PlayerData::one.get();
    int* a = p ? guild_ops::Affection(*p, myPartner) : nullptr;
    if (gm == nullptr || a == nullptr) return;
    phase = Phase::Decided;
    const std::string name = guild_ops::MemberName(*gm, myPartner);
    if (!isPropose) {
        const int gain = engine::Random::Range(1, 100);
        *a += gain;
        std::string body;
        if (*a < 1) {
            body = GameManager::Str(83, name);
        } else {
            const int head = gain >= 8 ? 80 : (gain >= 4 ? 81 : 82);
            body = GameManager::Str(head, name) + "\r\n" + GameManager::Str(84, name, std::to_string(gain));
        }
        guild_ops::Notice(*gm, GameManager::Str(79), body);
        if (GuildMenu* hall = gm->myGuildMenu.get()) hall->SetFocusCharacter(hall->FocusIndex);
        Jealousy(*p, myPartner, gain / 2 >= 2 ? gain / 2 : 0);
        const int spouse = p->EngagedNPC;
        if (spouse >= 0 && spouse != myPartner) {
            if (int* s = guild_ops::Affection(*p, spouse)) {
                *s -= 3 * gain;
                if (*s < -500) *s = -500;
            }
            p->SaveGuildBox(spouse);
        }
        p->SavePlayer();
        p->SaveGuildBox(myPartner);
        return;
    }
    const int roll = engine::Random::Range(0, 100) - 15 * p->Kicked;
    engine::Log::Debug("Propose: " + std::to_string(*a / 25) + " / " + std::to_string(roll));
    if (ProposalAccepted(roll)) {
        FinishAccepted(false);
        return;
    }
    Refuse(*gm, *p, *a, name);
}

}  // namespace game
