#include "guild/TrainingDemo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kSpouseRow = 11;
constexpr int kSpousePicture = 34;

void SetSprite(const engine::Ref<engine::SpriteRenderer>& r, engine::PictureRef p) {
    if (engine::SpriteRenderer* s = r.get()) s->SetPicture(std::move(p));
}

void Place(const engine::Ref<engine::SpriteRenderer>& r, engine::Vec3 pos) {
    if (engine::SpriteRenderer* s = r.get()) s->transform().SetLocalPosition(pos);
}

void Move(const engine::Ref<engine::SpriteRenderer>& r, float dx) {
    if (engine::SpriteRenderer* s = r.get()) {
        engine::Vec3 p = s->transform().localPosition();
        p.x += dx;
        s->transform().SetLocalPosition(p);
    }
}

void Tilt(const engine::Ref<engine::SpriteRenderer>& r, float degrees) {
    if (engine::SpriteRenderer* s = r.get()) s->transform().SetLocalRotation(degrees);
}

void FillX(const engine::Ref<engine::Image>& i, float share) {
    if (engine::Image* img = i.get()) {
        engine::Vec3 sc = img->transform().localScale();
        sc.x = share;
        img->transform().SetLocalScale(sc);
    }
}

using screen_switch::SetText;

// A missing sprite counts as standing at 0, so with both missing the gap is 0 and the approach
// ends at once.
float X(const engine::Ref<engine::SpriteRenderer>& r) {
    return r ? r->transform().position().x : 0.0f;
}

int PartnerAffection(int row) {
    PlayerData* p = PlayerData::one.get();
    const int* a = p ? guild_ops::Affection(*p, row) : nullptr;
    return a ? *a : 0;
}

int PartnerLevel(int row) {
    const PlayerData* p = PlayerData::one.get();
    if (p == nullptr || row < 0 || static_cast<std::size_t>(row) >= p->AllGuildLevel.size()) return 0;
    return p->AllGuildLevel[static_cast<std::size_t>(row)];
}

}  // namespace

int TrainingDemo::BoutBound(int affection) {
    // Affection 0 gives 10, 400 gives 18 and 1000 gives 30. Negative affection is held at 10,
    // which keeps the bound above the lower limit of 3 used in Crash.
    return std::clamp(affection / 50 + 10, 10, 30);
}

void TrainingDemo::Set(int playerImage, int partnerImage, int partnerNum) {
    // Taken once only, because a finished run leaves the figures where the last recoil put them;
    // reading again would make that their starting place.
    if (!remembered_) {
        if (Hero) PlayerPos = Hero->transform().localPosition();
        if (Partner) PartnerPos = Partner->transform().localPosition();
        remembered_ = true;
    }
    if (ResultUI) ResultUI->SetActive(false);
    GameManager* gm = GameManager::one.get();
    const PlayerData* p = PlayerData::one.get();
    const engine::Ref<SpriteSet> heroes = gm ? gm->HeroSpriteData : engine::Ref<SpriteSet>();
    const engine::Ref<SpriteSet> members = gm ? gm->NPCSpriteData : engine::Ref<SpriteSet>();
    // The other picture needs both conditions: the partner is this row, and the record names the
    // same row as engaged.
    const bool spousePicture = partnerNum == kSpouseRow && p != nullptr && p->EngagedNPC == kSpouseRow;
    SetSprite(Hero, PictureOf(heroes, playerImage));
    SetSprite(Partner, PictureOf(members, spousePicture ? kSpousePicture : partnerImage));
    SetSprite(HeroShadow, PictureOf(heroes, playerImage));
    SetSprite(PartnerShadow, PictureOf(members, partnerImage));
    const engine::Vec3 zero{};
    // A zero vector stands for a place that was not recorded, for example because the sprite was
    // not linked, and then the sprite stays where it is.
    if (!(PlayerPos == zero)) Place(Hero, PlayerPos);
    if (!(PartnerPos == zero)) Place(Partner, PartnerPos);
    Tilt(Hero, 0.0f);
    Tilt(Partner, 0.0f);
    ExpResult = 0.0f;
    myPartner = partnerNum;
    FillX(ExpFill, 0.0f);
    FillX(LoveFill, static_cast<float>(PartnerAffection(partnerNum)) / 1000.0f);
    // Levels 12 and 8 give 240. The added 40 keeps the value above zero even at level 0, which
    // matters because Crash divides by it.
    MaxResult = static_cast<float>(((p ? p->Level : 0) + PartnerLevel(partnerNum)) * 10 + 40);
    AddedFaction = 0;
    SetText(titleText, gm ? GameManager::Str(280, guild_ops::MemberName(*gm, partnerNum)) : std::string());
}

void TrainingDemo::Play() {
    StartRoutine(Crash());
}

void TrainingDemo::ShowReadouts() {
    // Affection can be negative; the bar and the text then show 0 while the record keeps its
    // value.
    const int s = std::max(0, PartnerAffection(myPartner));
    FillX(LoveFill, static_cast<float>(s) / 1000.0f);
    SetText(LoveText, std::to_string(s) + " / 1000");
}

engine::Routine TrainingDemo::Crash() {
    // Cleared here too, so that calling Play again without Set does not carry over the last run's
    // totals.
    ExpResult = 0.0f;
    AddedFaction = 0;
    FillX(ExpFill, 0.0f);
    SetText(ExpText, "0 %");
    ShowReadouts();

    // Read once before the first bout, so affection won during the run does not lengthen it.
    const int bound = BoutBound(PartnerAffection(myPartner));
    int bouts = engine::Random::Range(3, bound);
    // Two runs in a hundred are doubled, then capped: 12 bouts become 24, but 18 become 30 rather
    // than 36.
    if (engine::Random::Range(0, 100) < 2) bouts *= 2;
    bouts = std::min(bouts, 30);

    for (int bout = 0; bout < bouts; ++bout) {
        float vh = engine::Random::Range(1.0f, 3.0f);
        float vp = engine::Random::Range(1.0f, 3.0f);
        // The approach ends when they meet, cross, or after its longest time, so a long frame or
        // figures placed the wrong way round cannot make them walk apart for ever.
        float walked = 0.0f;
        while (X(Partner) - X(Hero) > 0.3f && walked < kMaxApproachSeconds) {
            const float dt = engine::Time::deltaTime();
            walked += dt;
            const float gap = X(Partner) - X(Hero) - 0.3f;
            // The step is cut to the remaining gap, so a long frame stops the figures 0.3 apart
            // instead of pushing them through each other. Each covers a part that matches its
            // speed: with speeds 1 and 3, a step of 0.4 splits into 0.1 and 0.3.
            const float step = std::min((vh + vp) * dt, std::max(gap, 0.0f));
            Move(Hero, step * vh / (vh + vp));
            Move(Partner, -step * vp / (vh + vp));
            const float t = static_cast<float>(engine::Time::time());
            // The faster a figure walks, the faster it rocks. The hero swings between -7.5 and 2.5
            // degrees and the partner mirrors that.
            Tilt(Hero, 5.0f * std::sin(t * vh * 20.0f) - 2.5f);
            Tilt(Partner, 2.5f - 5.0f * std::sin(t * vp * 20.0f));
            co_await engine::NextFrame();
        }

        GameManager* gm = GameManager::one.get();
        PlayerData* p = PlayerData::one.get();
        // Frames have passed during the walk, so both are looked up again. Ending here also skips
        // the result panel and TrainingResult.
        if (gm == nullptr || p == nullptr) co_return;
        gm->PlaySound(25);
        // With levels 12 and 8 one collision gives at most 50 against a MaxResult of 240, so the
        // bar needs at least five collisions to fill.
        const float top = static_cast<float>(p->Level + PartnerLevel(myPartner)) * 1.5f + 20.0f;
        ExpResult += engine::Random::Range(1.0f, top);
        const engine::Vec3 up{0.0f, 0.5f, 0.0f};
        const engine::Vec3 heroAt = Hero ? Hero->transform().position() + up : up;
        for (int effect : {13, 17, 27})
            guild_ops::SpawnEffect(*gm, effect, heroAt);

        // Once the result has passed MaxResult, the chance of affection doubles from 10 to 20 in
        // 100.
        const int chance = ExpResult > MaxResult ? 20 : 10;
        if (engine::Random::Range(0, 100) < chance) {
            gm->PlaySound(24);
            guild_ops::SpawnEffect(*gm, 30, Partner ? Partner->transform().position() + up : up);
            const int a = engine::Random::Range(1, 10);
            AddedFaction += a;
            // The record is changed right away when it has the row; AddedFaction is the run's
            // total beside it, not an amount still to be paid in.
            if (int* aff = guild_ops::Affection(*p, myPartner)) *aff += a;
        }

        FillX(ExpFill, std::min(ExpResult / MaxResult, 1.0f));
        // The bar stops at full but the text goes on: 300 of 240 reads 125 %.
        SetText(ExpText, std::to_string(static_cast<int>(ExpResult * 100.0f / MaxResult)) + " %");
        ShowReadouts();

        Tilt(Hero, 0.0f);
        Tilt(Partner, 0.0f);
        vh *= 0.8f;
        vp *= 0.8f;
        const float d = engine::Random::Range(0.4f, 1.2f);
        for (float e = 0.0f; e < d; e += engine::Time::deltaTime()) {
            const float dt = engine::Time::deltaTime();
            // The recoil slows evenly to a stop as e nears d. With d = 1 and a first speed of 2,
            // the hero starts back at 1.28 per second and covers about 0.64.
            Move(Hero, -(d - e) * 0.8f * vh * dt);
            Move(Partner, (d - e) * 0.8f * vp * dt);
            co_await engine::NextFrame();
        }
    }

    co_await engine::WaitSeconds(1.0f);
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(10);
    if (ResultUI) ResultUI->SetActive(true);
    // Leaves the result panel on screen for four seconds before the game manager takes over.
    co_await engine::WaitSeconds(4.0f);
    if (GameManager* gm = GameManager::one.get()) gm->TrainingResult();
}

}  // namespace game
