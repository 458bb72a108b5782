#include "scenes/battle/FighterTemplates.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "battle/EffectLife.h"
#include "battle/Enemy.h"
#include "battle/FollowRotation.h"
#include "battle/HealingLight.h"
#include "battle/Player.h"
#include "battle/Projectile.h"
#include "battle/Thunder.h"
#include "battle/WordBaloon.h"
#include "engine/Runtime.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Line.h"
#include "engine/ui/ParticleEmitter.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "flow/GameManager.h"
#include "scenes/battle/BattleReadOuts.h"
#include "scenes/battle/TextBacking.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec3;

// Drawing orders from back to front: mark and shadow 5, body 10, its glow 11, trails 19, tags,
// markers and projectiles 20, HP fill and balloon back 21, balloon words 22, effects 23 and 24. A
// new piece has to be fitted into this row, and moving kOverlayOrder shifts everything from the
// trails upward.
constexpr int kBodyOrder = 10;
constexpr int kMarkOrder = 5;
constexpr int kOverlayOrder = 20;
constexpr char kDot[] = "misc/dot-white.png";
constexpr char kBalloonBack[] = "dialogs/lite_opaque-background.png";
constexpr char kHealGlow[] = "halo/elven/nature-halo4.png";

// The position is local to the parent, so the child moves and scales with it: under the body,
// which is scaled by 2.2, an offset of 1 counts as 2.2.
Object& Child(Object& parent, const std::string& name, Vec3 local) {
    Object& o = parent.runtime().CreateObject(name, &parent);
    o.transform().SetLocalPosition(local);
    return o;
}

engine::SpriteRenderer& Sprite(Object& o, std::string_view picture, Color colour, int order) {
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    if (!picture.empty()) sprite.SetPicture(engine::GetPicture(picture));
    sprite.SetColor(colour);
    sprite.SetSortingOrder(order);
    return sprite;
}

// A band of the HP bar, drawn in the object's own space so that its scale shortens it.
void Band(Object& o, Color colour, int order) {
    // The band is centred on the object's origin, 0.78 long and 0.09 thick. An x scale of 0.5
    // draws it from -0.195 to 0.195, so scaling alone shortens it from both ends.
    auto& line = o.AddComponent<engine::Line>();
    line.SetUseWorldSpace(false);
    line.SetPositions({-0.39f, 0.0f, 0.0f}, {0.39f, 0.0f, 0.0f});
    line.SetWidths(0.09f, 0.09f);
    line.SetColors(colour, colour);
    line.SetSortingOrder(order);
}

// A small coloured marker, hidden until its effect runs.
engine::Ref<Object> Marker(Object& parent, const std::string& name, Vec3 local, Color colour) {
    // The object is switched off as a whole but still returned, so the fighter's field can reach
    // it and turn it on.
    Object& o = Child(parent, name, local);
    o.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    Sprite(o, kDot, colour, kOverlayOrder);
    o.SetActive(false);
    return &o;
}

// Builds what a fighter shows and stores the pieces in the fields of the Character passed in,
// which the caller has already put on the root. An enemy differs in its ink, its bar's colour and
// the height of its tag, bar and words; the rest is shared, so a change here reaches both sides.
void BuildFighter(Object& root, Character& fighter, bool enemy) {
    const Color ink = enemy ? Color{1.0f, 0.55f, 0.5f, 1.0f} : Color{0.75f, 0.9f, 1.0f, 1.0f};
    auto& collider = root.AddComponent<engine::BoxCollider2D>();
    // The root's origin lies at the top of the tap area, not in its middle: a height of 1.6
    // centred on -0.8 covers y 0 down to -1.6, and a width of 1.2 covers x -0.6 to 0.6. The body's
    // middle stands at the same -0.8, so the two have to be moved together.
    collider.SetSize({1.2f, 1.6f});
    collider.SetOffset({0.0f, -0.8f});
    // An empty slot takes no taps; setting up the fighter's row switches it on.
    collider.SetEnabled(false);
    fighter.myCollider = &collider;

    // Mark and shadow are flattened in y and lie near the tap area's lower edge at -1.6. The mark
    // is hidden by disabling its renderer, which is what myTargetMark points to, and not by
    // switching its object off.
    Object& mark = Child(root, "TargetMark", {0.0f, -1.55f, 0.1f});
    mark.transform().SetLocalScale({0.8f, 0.35f, 1.0f});
    auto& markSprite =
        Sprite(mark, "halo/misc/leadership-flare-5.png", {1.0f, 0.25f, 0.2f, 0.9f}, kMarkOrder);
    markSprite.SetEnabled(false);
    fighter.myTargetMark = &markSprite;

    Object& shadow = Child(root, "Shadow", {0.0f, -1.5f, 0.05f});
    shadow.transform().SetLocalScale({2.2f, 0.45f, 1.0f});
    fighter.myShadow = &Sprite(shadow, "", {0.0f, 0.0f, 0.0f, 0.35f}, kMarkOrder);

    Object& body = Child(root, "Body", {0.0f, -0.8f, 0.0f});
    body.transform().SetLocalScale({2.2f, 2.2f, 2.2f});
    fighter.mySprite = &Sprite(body, "", Color::White(), kBodyOrder);
    // As a child of the body the glow takes on its place and its scale of 2.2, and one order
    // higher it is drawn over it.
    Object& glow = Child(body, "Glow", {});
    auto& glowSprite = Sprite(glow, "", {1.0f, 1.0f, 0.7f, 0.6f}, kBodyOrder + 1);
    glowSprite.SetEnabled(false);
    fighter.myGlow = &glowSprite;

    // An enemy's tag and bar stand one line higher, so that two fighters locked in melee show
    // both names.
    const float tagLift = enemy ? 0.32f : 0.0f;
    // Tag and bar take the same lift and so stay 0.25 apart: 1.0 and 0.75 for a player, 1.32 and
    // 1.07 for an enemy.
    Object& tag = Child(root, "NameTag", {0.0f, 1.0f + tagLift, 0.0f});
    auto& name = tag.AddComponent<engine::WorldText>();
    name.SetFontSize(26);
    name.SetCharacterSize(1.0f);
    name.SetColor(ink);
    name.SetSortingOrder(kOverlayOrder);
    fighter.NameTag = &name;

    Object& bar = Child(root, "HP_Bar", {0.0f, 0.75f + tagLift, 0.0f});
    Band(bar, {0.1f, 0.1f, 0.1f, 0.85f}, kOverlayOrder);
    // The fill is a child of the dark band, so switching HP_Bar off hides both, while scaling
    // HP_Fill leaves the dark band at full length behind it.
    Object& fill = Child(bar, "HP_Fill", {});
    Band(fill, enemy ? Color{0.9f, 0.2f, 0.15f, 1.0f} : Color{0.25f, 0.85f, 0.3f, 1.0f}, kOverlayOrder + 1);
    bar.SetActive(false);
    fighter.HP_Bar = &bar;
    fighter.HP_Fill = &fill;

    Object& stun = Child(root, "StunEffect", {0.0f, 0.3f, 0.0f});
    stun.transform().SetLocalScale({0.6f, 0.6f, 1.0f});
    Sprite(stun, "halo/misc/leadership-flare-9.png", {1.0f, 0.95f, 0.4f, 1.0f}, kOverlayOrder);
    stun.SetActive(false);
    fighter.StunEffect = &stun;

    // The twelve markers stand in a row beside the name: green raised, red lowered.
    const Color up{0.35f, 1.0f, 0.35f, 1.0f};
    const Color down{1.0f, 0.3f, 0.3f, 1.0f};
    const Color gold{1.0f, 0.85f, 0.2f, 1.0f};
    // Blue marks a rise as well, for AP and MDef, where green does so for AD and ADef; the four
    // falls share one red.
    const Color blue{0.4f, 0.7f, 1.0f, 1.0f};
    // Twelve markers in steps of 0.1 run from -0.55 to 0.55, centred on the fighter. A thirteenth
    // would land at 0.65 and put the row off centre unless this start is moved too.
    float x = -0.55f;
    // Returns the current place and then steps x, so each call uses up one place. The calls stand
    // in separate statements, which makes their order from top to bottom the row's order from left
    // to right.
    const auto next = [&x] {
        const Vec3 p{x, 0.55f, 0.0f};
        x += 0.1f;
        return p;
    };
    fighter.Buff_AD_Up_Effect = Marker(root, "Buff_AD_Up", next(), up);
    fighter.Buff_AD_Down_Effect = Marker(root, "Buff_AD_Down", next(), down);
    fighter.Buff_AP_Up_Effect = Marker(root, "Buff_AP_Up", next(), blue);
    fighter.Buff_AP_Down_Effect = Marker(root, "Buff_AP_Down", next(), down);
    fighter.Buff_Vamp_Effect = Marker(root, "Buff_Vamp", next(), {0.7f, 0.1f, 0.2f, 1.0f});
    fighter.Buff_Crit_Effect = Marker(root, "Buff_Crit", next(), gold);
    fighter.Buff_Slow_Effect = Marker(root, "Buff_Slow", next(), {0.5f, 0.5f, 0.9f, 1.0f});
    fighter.Buff_Haste_Effect = Marker(root, "Buff_Haste", next(), {1.0f, 1.0f, 1.0f, 1.0f});
    fighter.Buff_ADef_Up_Effect = Marker(root, "Buff_ADef_Up", next(), up);
    fighter.Buff_ADef_Down_Effect = Marker(root, "Buff_ADef_Down", next(), down);
    fighter.Buff_MDef_Up_Effect = Marker(root, "Buff_MDef_Up", next(), blue);
    fighter.Buff_MDef_Down_Effect = Marker(root, "Buff_MDef_Down", next(), down);

    // The words stand above the name tag on a backing that fits them; the balloon pops from the
    // head upward. An enemy's stand one balloon higher, so that the words of two fighters locked
    // in melee stack instead of covering each other.
    Object& balloon = Child(root, "WordBalloon", {0.03f, 0.85f, 0.0f});
    auto& words = balloon.AddComponent<WordBaloon>();
    // The heights count from the balloon, which itself stands 0.85 above the root: a player's
    // words come to 1.49 and an enemy's to 2.05. Back and Text both take this position, so that
    // the backing lies right behind its words.
    const Vec3 wordsAt{0.0f, enemy ? 1.2f : 0.64f, 0.0f};
    Object& back = Child(balloon, "Back", wordsAt);
    auto& backing = back.AddComponent<TextBacking>();
    backing.myBack = &Sprite(back, kBalloonBack, {1.0f, 1.0f, 1.0f, 0.9f}, kOverlayOrder + 1);
    auto& wordsText = Child(balloon, "Text", wordsAt).AddComponent<engine::WorldText>();
    wordsText.SetFontSize(30);
    wordsText.SetColor({1.0f, 1.0f, 0.8f, 1.0f});
    wordsText.SetSortingOrder(kOverlayOrder + 2);
    words.myTextMesh = &wordsText;
    // The backing is made before the text it belongs to, so this link can be set only once the
    // text exists.
    backing.myText = &wordsText;
    balloon.SetActive(false);
    fighter.myWordBalloon = &words;
}

// A flying projectile: its picture, speed (per frame at 60 frames a second) and flight.
struct ProjectileLook {
    const char* picture;
    // The arrow's 0.25 per frame, for example, makes 15 units a second.
    float speed;
    // Handed on unchanged as the projectile's MoveType: 1 on rows such as stone, axe and bolas, 0
    // on rows such as arrow and fireball.
    int moveType;
};

// The row number is the projectile's code, so reordering rows changes what a code fires. The two
// rows without a picture just keep the places of the lines, which are built by LineTemplate
// instead.
constexpr ProjectileLook kProjectiles[] = {
    {nullptr, 0.0f, 0},                                 // 0 the lightning line
    {"projectiles/missile-ne.png", 0.25f, 0},           // 1 arrow
    {"projectiles/whitemissile-ne.png", 0.2f, 0},       // 2 magic missile
    {"projectiles/fireball-n.png", 0.18f, 0},           // 3 fireball
    {"projectiles/icemissile-ne-1.png", 0.2f, 0},       // 4 ice
    {"projectiles/darkmissile-ne.png", 0.2f, 0},        // 5 dark missile
    {"projectiles/stone.png", 0.12f, 1},                // 6 stone
    {"projectiles/stone-large.png", 0.1f, 1},           // 7 boulder
    {"projectiles/spear-ne.png", 0.22f, 0},             // 8 spear
    {"projectiles/dagger-ne.png", 0.25f, 0},            // 9 dagger
    {"projectiles/hatchet-1.png", 0.15f, 1},            // 10 axe
    {"projectiles/bolas-ne.png", 0.15f, 1},             // 11 bolas
    {"projectiles/chakram.png", 0.22f, 0},              // 12 chakram
    {"projectiles/bone-ne.png", 0.15f, 1},              // 13 bone
    {"projectiles/mud-glob.png", 0.12f, 1},             // 14 mud
    {"projectiles/web.png", 0.15f, 0},                  // 15 web
    {"projectiles/wailprojectile-ne-1.png", 0.18f, 0},  // 16 wail
    {"projectiles/naphtha-gob-n.png", 0.12f, 1},        // 17 fire gob
    {"projectiles/missile-fire-ne.png", 0.22f, 0},      // 18 fire arrow
    {"projectiles/thorns-ne.png", 0.18f, 0},            // 19 thorns
    {"projectiles/ink.png", 0.15f, 1},                  // 20 ink
    {"projectiles/gaze.png", 0.2f, 0},                  // 21 gaze
    {nullptr, 0.0f, 0},                                 // 22 the buff line
};
// Stops the build when the table and the codes differ in number. It compares counts alone, so two
// swapped rows still pass.
static_assert(std::size(kProjectiles) == kProjectileCount);

// The inner function copies the colour because it runs later, when this call's parameters are
// gone. The line is handed to Thunder without end points, which are not set here.
engine::Template LineTemplate(std::string name, Color colour) {
    return {std::move(name), [colour](Object& root) {
                auto& line = root.AddComponent<engine::Line>();
                line.SetColors(colour, colour);
                line.SetSortingOrder(kOverlayOrder);
                root.AddComponent<Thunder>().myLine = &line;
            }};
}

// The missiles that leave fading after-images behind them.
constexpr int kTrailed[] = {2, 5};

// After-images of the picture, left in the world along the flight and turned the way it points.
void Trail(Object& root, Object& picture, const char* name) {
    Object& trail = Child(root, "Trail", {});
    auto& particles = trail.AddComponent<engine::ParticleEmitter>();
    particles.SetPicture(engine::GetPicture(name));
    particles.burstCount = 0;
    particles.emissionRate = 40.0f;
    particles.duration = Projectile::kMaxLifeTime;
    particles.startLifetime = 0.25f;
    particles.startSpeed = 0.1f;
    particles.startSize = 0.8f;
    particles.startColor = {1.0f, 1.0f, 1.0f, 0.45f};
    particles.SetSortingOrder(kOverlayOrder - 1);
    auto& follow = trail.AddComponent<FollowRotation>();
    follow.fromTransform = &picture;
    follow.myParticle = &particles;
}

engine::Template FlyingTemplate(int code, ProjectileLook look) {
    return {"Projectile" + std::to_string(code), [code, look](Object& root) {
                // The picture is a child so that its fixed turn of -45 degrees stays apart from
                // the turn the flight gives the root. An image drawn at 45 degrees comes to 0 and
                // points along the root's x axis.
                Object& picture = Child(root, "Picture", {});
                picture.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
                // The pictures point north-east; the flight turns the object toward its aim.
                picture.transform().SetLocalRotation(-45.0f);
                Sprite(picture, look.picture, Color::White(), kOverlayOrder);
                // A code that is not listed makes find return the end, and no trail is added.
                // Listed ones leave images of their own picture.
                if (std::ranges::find(kTrailed, code) != std::end(kTrailed))
                    Trail(root, picture, look.picture);
                auto& shot = root.AddComponent<Projectile>();
                shot.Speed = look.speed;
                shot.MoveType = look.moveType;
            }};
}

// A short effect: a picture that grows and removes itself.
struct EffectLook {
    // Null marks a number without an effect; FillEffectList stores an empty template for it.
    const char* picture;
    Color colour;
    // Unused for the rows listed in kHealingLights, whose size comes from the beam holder and
    // HealingLight, so changing it there has no effect.
    float scale;
    float life;
};

constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr EffectLook kEffects[] = {
    {nullptr, kWhite, 0.0f, 0.0f},                                                // 0 none
    {"halo/misc/leadership-flare-2.png", {1.0f, 0.9f, 0.7f, 0.9f}, 1.2f, 0.25f},  // 1 slash
    {"halo/holy/halo2.png", kWhite, 1.2f, 0.4f},                                  // 2 holy light
    {"halo/undead/dark-magic-3.png", kWhite, 1.2f, 0.4f},                         // 3 dark magic
    {"halo/misc/leadership-flare-4.png", {1.0f, 0.7f, 0.4f, 0.9f}, 1.2f, 0.25f},  // 4 smash
    {"halo/mage-halo3.png", kWhite, 1.2f, 0.4f},                                  // 5 arcane
    {"halo/holy/light-beam-3.png", kWhite, 1.0f, 0.5f},                           // 6 beam
    {"halo/misc/leadership-flare-6.png", {0.8f, 0.9f, 1.0f, 0.9f}, 1.0f, 0.25f},  // 7 thrust
    {"halo/saurian-magic-halo-3.png", kWhite, 1.2f, 0.4f},                        // 8 nature
    {"halo/undead/black-magic-3.png", kWhite, 1.2f, 0.4f},                        // 9 curse
    {"halo/misc/leadership-flare-8.png", {1.0f, 1.0f, 0.6f, 0.9f}, 1.2f, 0.25f},  // 10 heal
    {"halo/holy/halo4.png", kWhite, 1.4f, 0.5f},                                  // 11 blessing
    {kHealGlow, {0.55f, 1.0f, 0.55f, 0.9f}, 1.0f, 0.8f},                          // 12 heal glow
    {"halo/misc/leadership-flare-3.png", {1.0f, 0.85f, 0.6f, 0.9f}, 0.9f, 0.2f},  // 13 physical hit
    {"halo/mage-halo2.png", {0.7f, 0.7f, 1.0f, 0.9f}, 0.9f, 0.25f},               // 14 magic hit
    {"halo/mage-halo4.png", {0.5f, 0.6f, 1.0f, 0.9f}, 1.0f, 0.5f},                // 15 MP gain
    {kHealGlow, {0.7f, 1.0f, 0.5f, 0.8f}, 1.0f, 0.6f},                            // 16 HP regeneration
    {"halo/misc/leadership-flare-1.png", {1.0f, 1.0f, 1.0f, 0.7f}, 0.7f, 0.15f},  // 17 hit
    {"halo/teleport-4.png", kWhite, 1.2f, 0.4f},                                  // 18 vanish
    {"halo/flame-burst-4.png", kWhite, 1.2f, 0.4f},                               // 19 flame
    {"halo/lightning-bolt-2-2.png", kWhite, 1.2f, 0.3f},                          // 20 monster strike
    {"halo/fire-aura.png", kWhite, 1.0f, 0.4f},                                   // 21 fire aura
    {"halo/undead/dark-magic-5.png", {0.5f, 1.0f, 0.4f, 0.9f}, 1.0f, 0.5f},       // 22 poison
    {"halo/undead/black-magic-5.png", {0.6f, 0.5f, 1.0f, 0.9f}, 1.0f, 0.5f},      // 23 MP loss
    {"halo/undead/black-magic-2.png", {0.6f, 0.4f, 1.0f, 1.0f}, 1.4f, 0.5f},      // 24 mana burn
    {"halo/mage-preparation-halo4.png", kWhite, 1.2f, 0.5f},                      // 25 cooldown cut
    {"halo/illuminates-aura.png", kWhite, 1.0f, 0.4f},                            // 26 aura
    {"halo/misc/leadership-flare-7.png", {1.0f, 1.0f, 1.0f, 0.8f}, 0.6f, 0.1f},   // 27 hit flash
    {"halo/holy/light-beam-5.png", {1.0f, 1.0f, 0.7f, 1.0f}, 1.6f, 0.6f},         // 28 smite strike
    {"halo/teleport-6.png", kWhite, 1.6f, 0.6f},                                  // 29 new class, revival
    {"halo/holy/halo6.png", {1.0f, 0.6f, 0.8f, 1.0f}, 1.2f, 0.8f},                // 30 affection
};
// FillEffectList counts up to kEffectCount and reads a row at each step, so a shorter table would
// be read past its end; this stops the build first.
static_assert(std::size(kEffects) == kEffectCount);

// The effects that rise as a healing light: its outer glow takes the row's picture and colour.
constexpr int kHealingLights[] = {12, 16};

// The two lights stand over the fighter's body; their holder squeezes the round glow into a beam,
// and the light's own scale does the rest.
engine::Template HealingTemplate(int number, EffectLook look) {
    return {"Effect" + std::to_string(number), [look](Object& root) {
                // The holder sits at the height of the body's middle, -0.8. The squeeze of 0.45 by
                // 0.12 is kept on it rather than on the lights, so that their own scale stays free
                // to change.
                Object& beam = Child(root, "Beam", {0.0f, -0.8f, -0.1f});
                beam.transform().SetLocalScale({0.45f, 0.12f, 1.0f});
                auto& light = root.AddComponent<HealingLight>();
                light.OuterLight =
                    &Sprite(Child(beam, "OuterLight", {}), look.picture, look.colour, kOverlayOrder + 3);
                // The inner light reuses the row's picture in a fixed pale yellow, one order above
                // the outer one, so a row's colour tints the outer glow alone.
                light.InnerLight = &Sprite(Child(beam, "InnerLight", {}), look.picture,
                                           {1.0f, 1.0f, 0.85f, 1.0f}, kOverlayOrder + 4);
                light.LifeTime = look.life;
            }};
}

// The kind is chosen by number and not by anything in the row: 12 and 16 become healing lights,
// other numbers a single picture with EffectLife. Renumbering the table therefore means changing
// kHealingLights with it.
engine::Template EffectTemplate(int number, EffectLook look) {
    if (std::ranges::find(kHealingLights, number) != std::end(kHealingLights))
        return HealingTemplate(number, look);
    return {"Effect" + std::to_string(number), [look](Object& root) {
                Object& picture = Child(root, "Picture", {0.0f, -0.6f, -0.1f});
                picture.transform().SetLocalScale({look.scale, look.scale, 1.0f});
                Sprite(picture, look.picture, look.colour, kOverlayOrder + 3);
                root.AddComponent<EffectLife>().LifeTime = look.life;
            }};
}

}  // namespace

// The Player goes on the root first, because BuildFighter writes the children into its fields. The
// function runs for each object made from the template, so every fighter gets children of its own.
engine::Template MakePlayerFighterTemplate() {
    return {std::string(kPlayerFighterTemplate), [](Object& root) {
                auto& fighter = root.AddComponent<Player>();
                BuildFighter(root, fighter, false);
            }};
}

// Follows the same order as the player's template, component first and shared build second; the
// last argument selects the enemy's colours and heights.
engine::Template MakeEnemyFighterTemplate() {
    return {std::string(kEnemyFighterTemplate), [](Object& root) {
                auto& fighter = root.AddComponent<Enemy>();
                fighter.Agro = 0.0f;
                BuildFighter(root, fighter, true);
            }};
}

// The list's index is the projectile's code, so each pass adds exactly one template. Clearing
// first keeps this true on a second filling; without it the new rows would start at index 23.
void FillProjectileList(ProjectileManager& list) {
    list.Projectiles.clear();
    for (int code = 0; code < kProjectileCount; ++code) {
        if (code == ProjectileManager::kLightningLine)
            list.Projectiles.push_back(LineTemplate("LightningLine", {0.8f, 0.9f, 1.0f, 1.0f}));
        else if (code == ProjectileManager::kBuffLine)
            list.Projectiles.push_back(LineTemplate("BuffLine", {1.0f, 0.95f, 0.5f, 1.0f}));
        else
            list.Projectiles.push_back(FlyingTemplate(code, kProjectiles[code]));
    }
}

void FillEffectList(EffectManager& list) {
    list.EffectSet.clear();
    for (int number = 0; number < kEffectCount; ++number) {
        // A row without a picture still adds an entry. Leaving it out would move the later ones
        // down by one, and the heal glow, number 12, would sit at index 11.
        if (kEffects[number].picture == nullptr)
            list.EffectSet.emplace_back();
        else
            list.EffectSet.push_back(EffectTemplate(number, kEffects[number]));
    }
}

// Fighters are registered by name for a later lookup, while the managers and the three text
// templates are handed to GameManager directly.
void AddBattleContent(Object& parent, GameManager& gm) {
    engine::Templates::Register(MakePlayerFighterTemplate());
    engine::Templates::Register(MakeEnemyFighterTemplate());
    // The manager objects are made under the given parent, and each list is filled before
    // GameManager receives the manager, so it does not see an empty one.
    auto& projectiles =
        parent.runtime().CreateObject("ProjectileManager", &parent).AddComponent<ProjectileManager>();
    FillProjectileList(projectiles);
    gm.myProjectiles = &projectiles;
    auto& effects = parent.runtime().CreateObject("EffectManager", &parent).AddComponent<EffectManager>();
    FillEffectList(effects);
    gm.myEffect = &effects;
    gm.DamageNumText = MakeDamageNumberTemplate();
    gm.LastHPText = MakeLastHPTemplate();
    gm.ClassNameText = MakeClassNameTemplate();
}

}  // namespace game
