#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/BuffUI.h"
#include "battle/ClassText.h"
#include "battle/ColorBlinker.h"
#include "battle/DamageText.h"
#include "battle/LastHPText.h"
#include "battle/SkillButtons.h"
#include "engine/Log.h"
#include "engine/WallClock.h"

namespace battle_test {
namespace {

using engine::Color;

// Compares channel by channel with a small tolerance, because blended colours carry rounding
// error; what tells which widget or phase failed.
void ExpectColour(Color actual, Color expected, const std::string& what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4) << what;
}

// ---- The battle buttons' gauges.

class SkillGaugeTest : public BattleTest {
protected:
    // Given to each button as myColor. It differs from the fixed red and grey looks, so a gauge
    // showing it must have taken it from the button.
    static constexpr Color kReady{0.3f, 0.6f, 1.0f, 0.55f};

    // The guild master set up with two skills (cooldowns 4 and 6, mana 20 and 30), 100 MP, with the
    // clocks stopped so that nothing recharges between the frames a test looks at.
    void SetUp() override {
        AddPlayer(0, 0);
        Begin();
        // This comes after Begin, which sets the fighters up. From here the counts written below
        // hold still while frames are stepped.
        driver.SetTimeScale(0.0f);
        game::Player& m = P(0);
        m.SkillCoolDown = {4.0f, 6.0f, 0.0f};
        m.SkillMana = {20, 30, 0};
        m.SkillCount = {0.0f, 0.0f};
        m.maxMP = m.nowMP = 100.0f;
        m.SmiteCounter = 0.0f;
        m.usedSmite = false;
        // The smite needs points left in the record as well as a finished countdown and an unused
        // charge.
        Record().nowSmite = 3;
        // Numbers run from -1, the leave button, to 2, the smite, and are pushed in that order.
        // Skill relies on this when it adds 1 to find the index.
        for (int n = -1; n <= 2; ++n)
            buttons.push_back(&Button(n));
    }
    // Undoes the stopped clock from SetUp, so that time runs at normal speed again afterwards.
    void TearDown() override { driver.SetTimeScale(1.0f); }

    // Builds a button under the canvas with its gauge and label as children, wired by hand.
    game::SkillButtons& Button(int number) {
        engine::Runtime& rt = driver.runtime();
        engine::Object& o = rt.CreateObject("SkillButton" + std::to_string(number + 1), gm->myUICanvas.get());
        auto& button = o.AddComponent<game::SkillButtons>();
        button.myNumber = number;
        button.myColor = kReady;
        button.myGuage = &rt.CreateObject("Gauge", &o).AddComponent<engine::Image>();
        button.myLabel = &rt.CreateObject("Label", &o).AddComponent<engine::Text>();
        // Gauge and label start in a colour that none of the looks uses, so a widget the button
        // never paints can be recognised.
        button.myGuage->SetColor(kUntouched);
        button.myLabel->SetColor(kUntouched);
        return button;
    }

    // skill: 0 and 1 the skills, 2 the smite.
    game::SkillButtons& Skill(int n) { return *buttons[static_cast<std::size_t>(n + 1)]; }
    // The gauge fills by its vertical scale: 0 is empty and 1 is full height.
    float Fill(int n) { return Skill(n).myGuage->transform().localScale().y; }
    Color Gauge(int n) { return Skill(n).myGuage->color(); }
    Color Label(int n) { return Skill(n).myLabel->color(); }

    static constexpr Color kUntouched{0.1f, 0.2f, 0.3f, 0.4f};
    std::vector<game::SkillButtons*> buttons;
};

// Ready uses the button's own colour, Charging is red and Unusable is grey. When a skill is both
// charging and unusable, grey wins, yet the height still tells how far it has charged.
enum class Look { Ready, Charging, Unusable };

struct GaugeCase {
    const char* name;
    int button;  // 0, 1 the skills, 2 the smite
    // Applied on top of a fully ready state, so a case states just what differs from it.
    std::function<void(game::Player&, game::GameManager&, game::PlayerData&)> set;
    Look look;
    float fill;
};

TEST_F(SkillGaugeTest, GaugeColourAndFillFollowTheButtonsState) {
    using M = game::Player;
    using G = game::GameManager;
    using R = game::PlayerData;
    const GaugeCase cases[] = {
        {"skill recharged", 0, [](M&, G&, R&) {}, Look::Ready, 1.0f},
        {"skill a quarter through", 0, [](M& m, G&, R&) { m.SkillCount[0] = 3.0f; }, Look::Charging, 0.25f},
        {"second skill half way", 1, [](M& m, G&, R&) { m.SkillCount[1] = 3.0f; }, Look::Charging, 0.5f},
        {"short of mana: grey at full height", 0, [](M& m, G&, R&) { m.nowMP = 19.0f; }, Look::Unusable,
         1.0f},
        {"mana exactly the cost", 0, [](M& m, G&, R&) { m.nowMP = 20.0f; }, Look::Ready, 1.0f},
        {"short of mana while charging", 1,
         [](M& m, G&, R&) {
             m.nowMP = 10.0f;
             m.SkillCount[1] = 1.5f;
         },
         Look::Unusable, 0.75f},
        {"stunned", 0, [](M& m, G&, R&) { m.isStunned = true; }, Look::Unusable, 1.0f},
        {"in ecstasy", 1, [](M& m, G&, R&) { m.isExtacy = true; }, Look::Unusable, 1.0f},
        {"dead", 0, [](M& m, G&, R&) { m.isDead = true; }, Look::Unusable, 1.0f},
        {"battle over: first skill", 0, [](M&, G& g, R&) { g.isBattleEnded = true; }, Look::Unusable, 1.0f},
        {"battle over: second skill", 1, [](M&, G& g, R&) { g.isBattleEnded = true; }, Look::Unusable, 1.0f},
        {"cooldown 0 reads full", 0, [](M& m, G&, R&) { m.SkillCoolDown[0] = 0.0f; }, Look::Ready, 1.0f},
        {"smite ready", 2, [](M&, G&, R&) {}, Look::Ready, 1.0f},
        {"smite just fired", 2, [](M& m, G&, R&) { m.SmiteCounter = 10.0f; }, Look::Charging, 0.0f},
        {"smite recharging", 2, [](M& m, G&, R&) { m.SmiteCounter = 2.5f; }, Look::Charging, 0.75f},
        {"smite used up", 2, [](M& m, G&, R&) { m.usedSmite = true; }, Look::Unusable, 1.0f},
        {"no smite points", 2, [](M&, G&, R& r) { r.nowSmite = 0; }, Look::Unusable, 1.0f},
        {"smite with the master dead", 2, [](M& m, G&, R&) { m.isDead = true; }, Look::Unusable, 1.0f},
        {"smite after the battle", 2, [](M&, G& g, R&) { g.isBattleEnded = true; }, Look::Ready, 1.0f},
    };
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        game::Player& m = P(0);
        m.SkillCoolDown = {4.0f, 6.0f, 0.0f};
        m.SkillCount = {0.0f, 0.0f};
        m.maxMP = m.nowMP = 100.0f;
        m.isStunned = m.isExtacy = m.isDead = m.usedSmite = false;
        m.SmiteCounter = 0.0f;
        gm->isBattleEnded = false;
        Record().nowSmite = 3;
        c.set(m, *gm, Record());
        driver.Step();
        EXPECT_TRUE(std::isfinite(Fill(c.button)));
        EXPECT_NEAR(Fill(c.button), c.fill, 1e-5);
        switch (c.look) {
            case Look::Ready:
                ExpectColour(Gauge(c.button), kReady, "gauge");
                ExpectColour(Label(c.button), Color::White(), "label");
                break;
            case Look::Charging:
                ExpectColour(Gauge(c.button), {1.0f, 0.0f, 0.0f, 0.5f}, "gauge");
                ExpectColour(Label(c.button), {0.75f, 0.75f, 0.75f, 1.0f}, "label");
                break;
            case Look::Unusable:
                ExpectColour(Gauge(c.button), {0.2f, 0.2f, 0.2f, 0.5f}, "gauge");
                ExpectColour(Label(c.button), {0.75f, 0.75f, 0.75f, 1.0f}, "label");
                break;
        }
    }
    // The leave button has no gauge.
    ExpectColour(buttons[0]->myGuage->color(), kUntouched, "leave gauge");
    ExpectColour(buttons[0]->myLabel->color(), kUntouched, "leave label");
    EXPECT_EQ(buttons[0]->myGuage->transform().localScale().y, 1.0f);
}

TEST_F(SkillGaugeTest, TheFillIsNotClamped) {
    // A count above the cooldown (a cooldown cut mid-way) reads below 0 rather than being held.
    P(0).SkillCount[0] = 6.0f;
    driver.Step();
    // 1 - 6 / 4 = -0.5.
    EXPECT_FLOAT_EQ(Fill(0), -0.5f);
}

TEST_F(SkillGaugeTest, GaugesKeepTheirLookWithoutAGuildMaster) {
    // Sets a look that is neither empty nor full, 1 - 2 / 4 = 0.5, so that a later change would be
    // noticed.
    P(0).SkillCount[0] = 2.0f;
    driver.Step();
    ASSERT_FLOAT_EQ(Fill(0), 0.5f);
    // Held before its set-up (its own step would set it up again).
    P(0).SetEnabled(false);
    P(0).initialized = false;
    // If the gauge were still being updated, this count would now make it 1.
    P(0).SkillCount[0] = 0.0f;
    driver.Step();
    EXPECT_FLOAT_EQ(Fill(0), 0.5f) << "not set up: unchanged";
    P(0).initialized = true;
    // The fighter is marked as set up again first, so this step tests the empty party slot by
    // itself.
    gm->Party[0] = nullptr;
    driver.Step();
    EXPECT_FLOAT_EQ(Fill(0), 0.5f) << "missing: unchanged";
    ExpectColour(Gauge(0), {1.0f, 0.0f, 0.0f, 0.5f}, "still charging");
}

// ---- The floating texts.

class FloatingTextTest : public BattleTest {
protected:
    // Most of these tests need no fighters; the battle is begun for the manager, its canvas and
    // its text templates.
    void SetUp() override {
        Record();
        Begin();
    }

    engine::Object& Make(const engine::Template& t) {
        engine::Object* o = engine::Instantiate(t, gm->myUICanvas.get());
        EXPECT_NE(o, nullptr);
        o->transform().SetPosition({270.0f, 400.0f, 0.0f});
        return *o;
    }

    // Makes a damage number and fills it in before its first frame. The caller steps the driver to
    // let it start.
    game::DamageText& Damage(float damage, int kind, bool isPlayer, bool critical = false) {
        auto& number = *Make(gm->DamageNumText).GetComponent<game::DamageText>();
        number.Damage = damage;
        number.DamageType = kind;
        number.isPlayer = isPlayer;
        number.isCritical = critical;
        return number;
    }

    // Makes a hit point read-out; as with Damage, HP and LifeTime are in place before it first
    // runs.
    game::LastHPText& Warning(int hp, float lifeTime) {
        auto& warning = *Make(gm->LastHPText).GetComponent<game::LastHPText>();
        warning.HP = hp;
        warning.LifeTime = lifeTime;
        return warning;
    }

    // Steps until the object is gone, checking every frame's colours; the frames it lived.
    int LiveOut(engine::Object& o, const std::vector<engine::Ref<engine::Text>>& texts, int limit = 2000) {
        // The reference turns false when the object is destroyed, which ends the loop. The plain
        // reference o must not be touched after that.
        const engine::Ref<engine::Object> alive = &o;
        int frames = 0;
        while (alive && frames < limit) {
            driver.Step();
            ++frames;
            for (const engine::Ref<engine::Text>& text : texts) {
                // A text can go away in the very step that ends its owner, so it is tested before
                // its colour is read.
                if (!text) continue;
                const float a = text->color().a;
                EXPECT_TRUE(a >= 0.0f && a <= 1.0f) << "alpha " << a << " at frame " << frames;
            }
        }
        EXPECT_FALSE(alive) << "still up after " << limit << " frames";
        // Frames are counted from the call, so those stepped earlier by the caller are not
        // included.
        return frames;
    }
};

struct DamageCase {
    float damage;
    bool isPlayer;
    const char* text;
    int size;
};

// Below 1 the number shows one decimal, so 0.96 reads 1.0 while 1 reads 1. Sizes for other hitters
// fit 10 + damage / 12, cut to a whole number and held between 20 and 100: 131 gives 20.9 and so
// 20, 132 gives 21, 600 gives 60. The guild master's 600 is drawn larger, at 80.
TEST_F(FloatingTextTest, DamageNumberTextAndSize) {
    const DamageCase cases[] = {
        {0.4f, false, "0.4", 20},          {0.04f, false, "0.0", 20},
        {0.96f, false, "1.0", 20},         {1.0f, false, "1", 20},
        {125.0f, false, "125", 20},        {131.0f, false, "131", 20},
        {132.0f, false, "132", 21},        {600.0f, false, "600", 60},
        {600.0f, true, "600", 80},         {1200.0f, false, "1200", 100},
        {1200.0f, true, "1200", 100},      {30.0f, true, "30", 20},
        {123456.0f, false, "123456", 100},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.text);
        game::DamageText& number = Damage(c.damage, 0, c.isPlayer);
        driver.Step();
        EXPECT_EQ(number.myText->text(), c.text);
        EXPECT_EQ(number.myText->fontSize(), c.size);
    }
    // Neither value can be converted to an int directly, so the upper bound has to apply before
    // the conversion. A value that is not a number also ends at 100.
    EXPECT_EQ(game::DamageText::FontSizeFor(1.0e30f, true), 100);
    EXPECT_EQ(game::DamageText::FontSizeFor(std::nanf(""), false), 100);
}

TEST_F(FloatingTextTest, DamageNumberColourByKindAndHitter) {
    struct ColourCase {
        int kind;
        bool isPlayer;
        Color kindColour;
    };
    // The template's colours (the copy looked at goes its own way).
    const game::DamageText& look = *Make(gm->DamageNumText).GetComponent<game::DamageText>();
    ASSERT_TRUE(look.Critical) << "the template carries its critical mark";
    const Color physical = look.Physical;
    const Color magical = look.Magical;
    const Color trueDamage = look.TrueDmg;
    // The checks below could not tell the kinds apart if neighbouring kinds shared a colour.
    EXPECT_NE(physical, magical);
    EXPECT_NE(magical, trueDamage);
    // An unknown kind such as 3 falls back to the physical colour. The guild master's numbers rise
    // in white, but myColor already holds the kind's colour for the fade.
    const ColourCase cases[] = {{0, false, physical}, {1, false, magical}, {2, false, trueDamage},
                                {3, false, physical}, {1, true, magical},  {2, true, trueDamage}};
    for (const ColourCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + (c.isPlayer ? " by the guild master" : ""));
        game::DamageText& number = Damage(100.0f, c.kind, c.isPlayer);
        driver.Step();
        ExpectColour(number.myColor, c.kindColour, "myColor");
        ExpectColour(number.myText->color(), c.isPlayer ? Color::White() : c.kindColour, "rising");
        // The rise lasts 25 steps; the fade then shows the kind's colour.
        driver.Step(25);
        const Color fading = number.myText->color();
        // Alpha has already begun to fall, so it is replaced by 1 and just the hue is compared.
        ExpectColour({fading.r, fading.g, fading.b, 1.0f}, c.kindColour, "fading");
        EXPECT_LT(fading.a, 1.0f);
    }
}

TEST_F(FloatingTextTest, TheCriticalMarkShowsOnlyOnCriticalHits) {
    game::DamageText& plain = Damage(50.0f, 0, false, false);
    game::DamageText& critical = Damage(50.0f, 0, false, true);
    driver.Step();
    EXPECT_FALSE(plain.Critical->object().activeInHierarchy());
    EXPECT_TRUE(critical.Critical->object().activeInHierarchy());
    EXPECT_FALSE(critical.Critical->text().empty());
    // It fades with the number, in its own colour.
    const Color own = critical.Critical->color();
    // This makes 31 frames in all, past the 25 of the rise, so both alphas are taken from the
    // fade.
    driver.Step(30);
    EXPECT_FLOAT_EQ(critical.Critical->color().a, critical.myText->color().a);
    EXPECT_FLOAT_EQ(critical.Critical->color().r, own.r);
}

TEST_F(FloatingTextTest, DriftFollowsTheFixedStepAtAnyBattleSpeed) {
    // The same distances and frame counts must come out at each speed, which shows that the drift
    // does not use scaled game time.
    for (float scale : {1.0f, 3.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        driver.SetTimeScale(scale);
        game::DamageText& number = Damage(10.0f, 0, false);
        // Per rising step y moves by 40 x 0.02 x 2 = 1.6, and 25 steps make 40. The first fading
        // step moves half as far, 0.8.
        number.Speed = {10.0f, 40.0f, 0.0f};
        number.LifeTime = 1.0f;
        const engine::Vec3 start = number.transform().position();
        // The rise: 25 steps of Speed x 0.02 x 2, one whole Speed in all.
        driver.Step(25);
        const engine::Vec3 risen = number.transform().position();
        EXPECT_NEAR(risen.x - start.x, 10.0f, 1e-3);
        EXPECT_NEAR(risen.y - start.y, 40.0f, 1e-3);
        // The fade slows down: its first step moves by Speed x 0.02 x 1.
        driver.Step();
        EXPECT_NEAR(number.transform().position().y - risen.y, 0.8f, 1e-3);
        // A lifetime of 1 s gives 1 + 25 + 50 = 76 frames, and 26 of them have passed.
        EXPECT_EQ(LiveOut(number.object(), {number.myText}), 50);
    }
    driver.SetTimeScale(1.0f);
}

TEST_F(FloatingTextTest, AlphaStaysWithinZeroAndOneForEveryLifetime) {
    // For example, 0.25 / 0.02 = 12.5 rounds up to 13 steps. A lifetime of 0 or less leaves 26
    // frames, the rise and the one extra.
    struct LifeCase {
        float lifeTime;
        int fadeSteps;
    };
    // The fade lasts ceil(LifeTime / 0.02) steps after the 25 of the rise; none without a lifetime.
    const LifeCase cases[] = {{3.0f, 150}, {1.5f, 75}, {1.0f, 50}, {0.5f, 25},
                              {0.25f, 13}, {0.01f, 1}, {0.0f, 0},  {-2.0f, 0}};
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.lifeTime);
        game::DamageText& number = Damage(77.0f, 1, true, true);
        number.LifeTime = c.lifeTime;
        EXPECT_EQ(LiveOut(number.object(), {number.myText, number.Critical}), 1 + 25 + c.fadeSteps);

        // The class banner follows the same course as a damage number, so the same table serves
        // for both.
        auto& banner = *Make(gm->ClassNameText).GetComponent<game::ClassText>();
        banner.LifeTime = c.lifeTime;
        EXPECT_EQ(LiveOut(banner.object(), {banner.myText, banner.ChangeText}), 1 + 25 + c.fadeSteps);
    }
}

// Alpha during the fade is 1 - (t + 1) / LifeTime, held at 0 from below. It therefore starts at a
// half for a 2 s lifetime, and the number stays up unseen for its last second.
TEST_F(FloatingTextTest, TheFadeStartsBelowFullAndEndsTransparent) {
    game::DamageText& number = Damage(77.0f, 0, false);
    number.LifeTime = 2.0f;
    driver.Step(26);
    // 1 - (0 + 1) / 2 at the first fading step, 0 from one second before the end.
    EXPECT_FLOAT_EQ(number.myText->color().a, 0.5f);
    // Fifty steps are 1 s, so alpha is 1 - (1 + 1) / 2 = 0 while the object is still alive.
    driver.Step(50);
    EXPECT_FLOAT_EQ(number.myText->color().a, 0.0f);
}

TEST_F(FloatingTextTest, TheClassBannerNamesTheNewClass) {
    // The class is set before the banner's first step, where it looks up the name.
    Record().Class = 2;
    auto& banner = *Make(gm->ClassNameText).GetComponent<game::ClassText>();
    driver.Step();
    EXPECT_EQ(banner.myText->text(), heroes->Row(2)->Class());
    EXPECT_EQ(banner.myText->fontSize(), 100);
    ExpectColour(banner.myText->color(), Color::White(), "name");
    ASSERT_TRUE(banner.ChangeText) << "the template carries its caption";
    EXPECT_FALSE(banner.ChangeText->text().empty());
}

TEST_F(FloatingTextTest, AMissingSecondTextIsLoggedAndTheTextStillRuns) {
    game::DamageText& number = Damage(12.0f, 0, false, true);
    // Dropped before the first step, so start-up meets a critical hit without a mark to show.
    number.Critical = {};
    auto& banner = *Make(gm->ClassNameText).GetComponent<game::ClassText>();
    banner.ChangeText = {};
    driver.Step();
    EXPECT_EQ(number.myText->text(), "12");
    int logged = 0;
    for (const engine::LogLine& e : engine::Log::Recent())
        logged += e.text.find("no critical mark") != std::string::npos ||
                          e.text.find("no class-change caption") != std::string::npos
                      ? 1
                      : 0;
    // One line for each of the two objects; a message repeated every frame would push the count
    // higher.
    EXPECT_EQ(logged, 2);
    // Both run their whole course: 1 + 25 + 100 and 1 + 25 + 150 frames from their creation.
    EXPECT_EQ(LiveOut(number.object(), {number.myText}), 125);
    // The banner was stepped together with the number, so 1 + 125 of its 176 frames are already
    // gone.
    EXPECT_EQ(LiveOut(banner.object(), {banner.myText}), 50);
}

// A read-out's input and its expected course. The blink is counted apart from the total, so a
// wrong phase length can be traced to its phase.
struct WarningCase {
    int hp;
    float lifeTime;
    const char* text;
    int size;
    bool dead;
    int blinkFrames;  // frames with the blinker on
    int frames;       // frames until the read-out is gone
};

TEST_F(FloatingTextTest, LastHPWarningTextSizeBlinkAndEnd) {
    // 10 pop-in steps; a warning blinks for LifeTime of game time and fades in 50 steps, a dead
    // read-out flashes for 10 steps and fades in 200.
    const WarningCase cases[] = {
        {500, 100.0f / 600.0f, "HP: 500", 40, false, 9, 1 + 10 + 9 + 50},
        {100, 500.0f / 600.0f, "HP: 100", 95, false, 42, 1 + 10 + 42 + 50},
        {1, 599.0f / 600.0f, "HP: 1", 120, false, 50, 1 + 10 + 50 + 50},
        {700, -100.0f / 600.0f, "HP: 700", 40, false, 0, 1 + 10 + 50},
        {0, 0.0f, "Dead!", 120, true, 0, 1 + 10 + 10 + 200},
        {-5, 0.5f, "Dead!", 120, true, 0, 1 + 10 + 10 + 200},
    };
    // For the living cases the lifetime is (600 - HP) / 600 s. At 500 that is 0.167 s, or 8.3
    // steps of 0.02 s, so the blinker is on for 9 frames. At 700 it is negative and the blink is
    // skipped.
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.text);
        game::LastHPText& warning = Warning(c.hp, c.lifeTime);
        ASSERT_TRUE(warning.myBlinker);
        // These references are taken while the read-out is alive, because the loop below runs past
        // its end and must not go through warning.
        const engine::Ref<engine::Object> alive = &warning.object();
        const engine::Ref<game::ColorBlinker> blinker = warning.myBlinker;
        const engine::Ref<engine::Text> text = warning.myText;
        driver.Step();
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->fontSize(), c.size);
        EXPECT_EQ(warning.isDead, c.dead);
        if (c.dead) {
            // Zero or fewer hit points force the lifetime to 0, even when the caller passed 0.5.
            EXPECT_EQ(warning.LifeTime, 0.0f);
        }
        // Starts at 1 for the step already taken above.
        int frames = 1;
        int blinking = 0;
        while (alive && frames < 1000) {
            // Looked at before stepping, so each frame is judged by the state the previous step
            // left. The blinker itself may be gone by then.
            blinking += blinker && blinker->enabled() ? 1 : 0;
            driver.Step();
            ++frames;
            if (text) {
                EXPECT_GE(text->color().a, 0.0f);
                EXPECT_LE(text->color().a, 1.0f);
            }
        }
        EXPECT_EQ(blinking, c.blinkFrames);
        EXPECT_EQ(frames, c.frames);
    }
}

TEST_F(FloatingTextTest, LastHPWarningPopsInThenFadesInItsStartColour) {
    // A lifetime of 0.1 s is short enough to reach the blink and the fade within a few frames.
    game::LastHPText& warning = Warning(300, 0.1f);
    driver.Step();
    // Pop-in: white from transparent, from twice the size.
    ExpectColour(warning.myText->color(), {1.0f, 1.0f, 1.0f, 0.0f}, "pop-in start");
    EXPECT_FLOAT_EQ(warning.transform().localScale().x, 2.0f);
    // Over the 10 pop-in steps alpha goes from 0 to 1 and scale from 2 to 1, so the fifth step is
    // half way on both.
    driver.Step(5);
    ExpectColour(warning.myText->color(), {1.0f, 1.0f, 1.0f, 0.5f}, "pop-in half way");
    EXPECT_FLOAT_EQ(warning.transform().localScale().x, 1.5f);
    driver.Step(5);
    EXPECT_FLOAT_EQ(warning.transform().localScale().x, 1.0f);
    EXPECT_TRUE(warning.myBlinker->enabled());
    // The blink runs at game speed: 0.1 s at triple speed is two frames of 0.06 s.
    driver.SetTimeScale(3.0f);
    driver.Step(2);
    driver.SetTimeScale(1.0f);
    EXPECT_FALSE(warning.myBlinker->enabled());
    // The fade begins from this stored colour at full alpha, not from whichever shade the blinker
    // last painted.
    const Color start = warning.StartColor;
    ExpectColour(warning.myText->color(), {start.r, start.g, start.b, 1.0f}, "fade start");
    // Half of the 50 fading steps.
    driver.Step(25);
    EXPECT_NEAR(warning.myText->color().a, 0.5f, 1e-4);
}

TEST_F(FloatingTextTest, ReadOutsOfARealHitAndDeath) {
    AddPlayer(0, 0);
    AddEnemies(Stage(1, {1}));
    // SetUp has already begun a battle without fighters; this second call sets up the two just
    // added.
    Begin();
    Record().SmiteDamage = 600;
    game::Enemy& enemy = E(0);
    // With no defence the hit takes off exactly 250, leaving 800 - 250 = 550.
    enemy.AttackDef = 0.0f;
    enemy.maxHP = 1000.0f;
    enemy.nowHP = 800.0f;
    // The 250 is shown unchanged although the hit is marked critical, so no multiplier is applied
    // at this point.
    enemy.Hit(0, 250.0f, 0, true, false, false);
    driver.Step();
    const std::vector<game::DamageText*> numbers = driver.runtime().FindObjectsOfType<game::DamageText>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->myText->text(), "250");
    ExpectColour(numbers[0]->myText->color(), Color::White(), "the guild master's hit");
    EXPECT_TRUE(numbers[0]->Critical->object().activeInHierarchy());
    const std::vector<game::LastHPText*> warnings = driver.runtime().FindObjectsOfType<game::LastHPText>();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->myText->text(), "HP: 550");
    enemy.Die(0);
    driver.Step();
    bool dead = false;
    // The warning from the hit may still be up, so the dead read-out is searched for among all of
    // them.
    for (game::LastHPText* w : driver.runtime().FindObjectsOfType<game::LastHPText>())
        dead = dead || (w->isDead && w->myText->text() == "Dead!");
    EXPECT_TRUE(dead);
}

// ---- The enemy bars.

TEST_F(BattleTest, BossBarsByEnemyCount) {
    // One enemy uses the big bar alone; two to four use that many small bars. A count of 0 is
    // treated like 1.
    struct BarCase {
        int count;
        bool big;
        std::array<bool, 4> bars;
    };
    const BarCase cases[] = {{1, true, {false, false, false, false}},
                             {0, true, {false, false, false, false}},
                             {2, false, {true, true, false, false}},
                             {3, false, {true, true, true, false}},
                             {4, false, {true, true, true, true}}};
    for (const BarCase& c : cases) {
        SCOPED_TRACE(c.count);
        bars->SetBossUI(c.count);
        EXPECT_EQ(bars->bigBossHPUI->activeSelf(), c.big);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(bars->BossHPUIs[i]->activeSelf(), c.bars[i]) << "bar " << i;
    }
}

TEST_F(BattleTest, ABarTapTogglesItsEnemyAsTheMainTarget) {
    Record();
    gm->mainTarget = -1;
    // A tap stores 10 + slot, so slot 2 becomes 12, and -1 means that no target is chosen.
    bars->ClickTarget(2);
    EXPECT_EQ(gm->mainTarget, 12);
    bars->ClickTarget(2);
    EXPECT_EQ(gm->mainTarget, -1);
    // A target outside the enemy range counts as another target, so the tap replaces it rather
    // than clearing it.
    gm->mainTarget = 1;  // a party fighter
    bars->ClickTarget(0);
    EXPECT_EQ(gm->mainTarget, 10);
    bars->ClickTarget(3);
    EXPECT_EQ(gm->mainTarget, 13);
    // One sound for each of the four accepted taps, including the one that cleared the target.
    EXPECT_EQ(Sounds(10), 4);
    // No such slot: nothing changes.
    bars->ClickTarget(4);
    bars->ClickTarget(-1);
    EXPECT_EQ(gm->mainTarget, 13);
    EXPECT_EQ(Sounds(10), 4);
}

// ---- The shop buffs' icons and the blinker.

class BuffIconsTest : public BattleTest {
protected:
    // Used as the blinker's first and second colours; the calm one is also how an icon must look
    // when it is not blinking.
    static constexpr Color kCalm{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color kFaint{1.0f, 0.2f, 0.2f, 0.3f};

    void SetUp() override {
        Record();
        engine::Runtime& rt = driver.runtime();
        engine::Object& row = rt.CreateObject("BuffUI", gm->myUICanvas.get());
        ui = &row.AddComponent<game::BuffUI>();
        // Icon, blinker and countdown go into three lists that share the buff's index, with one
        // entry for each end time in the record.
        for (std::size_t i = 0; i < Record().BuffTime.size(); ++i) {
            engine::Object& icon = rt.CreateObject("Buff" + std::to_string(i), &row);
            ui->BuffIcons.emplace_back(&icon.AddComponent<engine::Image>());
            auto& blinker = icon.AddComponent<game::ColorBlinker>();
            blinker.Color1 = kCalm;
            blinker.Color2 = kFaint;
            // Icons begin hidden with the blinker off, so a test that sees either one on knows
            // that BuffUI did it.
            blinker.SetEnabled(false);
            ui->Blinker.emplace_back(&blinker);
            ui->Countdown.emplace_back(&rt.CreateObject("Countdown", &icon).AddComponent<engine::Text>());
            icon.SetActive(false);
        }
        driver.Step();
    }

    void Run(std::size_t i, std::int64_t seconds) {
        // Stores the moment at which the buff ends, not the time left; the remaining time shrinks
        // as the clock advances.
        Record().BuffTime[i] = engine::Clock::Now().Add(engine::TimeSpan::FromSeconds(seconds));
    }
    bool Shown(std::size_t i) { return ui->BuffIcons[i]->object().activeSelf(); }
    std::string Minutes(std::size_t i) { return ui->Countdown[i]->text(); }
    game::ColorBlinker& Blink(std::size_t i) { return *ui->Blinker[i]; }

    game::BuffUI* ui = nullptr;
};

TEST_F(BuffIconsTest, RunningBuffsShowTheirMinutesComponent) {
    struct CountCase {
        std::int64_t seconds;
        const char* minutes;
        bool blinking;
    };
    // The hours are dropped: 75 minutes read 15 and a full hour reads 0. Blinking depends on the
    // whole time left instead, so 60 minutes show 0 without blinking while 59 seconds show 0 and
    // blink.
    const CountCase cases[] = {{75 * 60, "15", false}, {10 * 60, "10", false}, {59 * 60 + 59, "59", false},
                               {60 * 60, "0", false},  {61, "1", false},       {60, "1", false},
                               {59, "0", true},        {1, "0", true}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        Run(3, c.seconds);
        driver.Step();
        EXPECT_TRUE(Shown(3));
        EXPECT_EQ(Minutes(3), c.minutes);
        EXPECT_EQ(Blink(3).enabled(), c.blinking);
        if (!c.blinking) ExpectColour(ui->BuffIcons[3]->color(), kCalm, "steady icon");
    }
    EXPECT_FALSE(Shown(0)) << "the others stay hidden";
    EXPECT_FALSE(Shown(5));
}

TEST_F(BuffIconsTest, TheLastMinuteBlinksFasterTowardTheEnd) {
    // The speed is 2 + (60 - seconds left) / 8: 59.9 s gives 2.0125 and 0 s gives 9.5.
    EXPECT_NEAR(game::BuffUI::BlinkSpeed(59.9), 2.0125f, 1e-4);
    EXPECT_FLOAT_EQ(game::BuffUI::BlinkSpeed(60.0), 2.0f);
    EXPECT_FLOAT_EQ(game::BuffUI::BlinkSpeed(0.0), 9.5f);
    EXPECT_EQ(game::BuffUI::MinutesText(engine::TimeSpan::FromSeconds(59)), "0");
    // The clock counts whole seconds: 59 s left is the first blinking second.
    Run(1, 59);
    driver.Step();
    EXPECT_TRUE(Blink(1).enabled());
    EXPECT_FLOAT_EQ(Blink(1).Speed, 2.125f);
    EXPECT_EQ(Minutes(1), "0");
    // Leaves 59 - 49 = 10 s, and 2 + 50 / 8 = 8.25.
    driver.clock().AdvanceSeconds(49);
    driver.Step();
    EXPECT_FLOAT_EQ(Blink(1).Speed, 8.25f);
    // The blinker drives the icon between its two colours.
    const Color pulsing = ui->BuffIcons[1]->color();
    // Green is checked because it differs between the two colours, unlike red, which is 1 in both.
    EXPECT_GE(pulsing.g, kFaint.g - 1e-4);
    EXPECT_LE(pulsing.g, kCalm.g + 1e-4);
}

TEST_F(BuffIconsTest, AnEndedBuffHidesAndCalmsItsIcon) {
    Run(2, 30);
    driver.Step(10);
    ASSERT_TRUE(Blink(2).enabled());
    // Puts the icon at the faint end of its blink, so the calm colour found later must have been
    // set when the buff ended.
    ui->BuffIcons[2]->SetColor(kFaint);
    // Ends exactly now: a buff runs only while its end is later than now.
    driver.clock().AdvanceSeconds(30);
    driver.Step();
    EXPECT_FALSE(Shown(2));
    EXPECT_FALSE(Blink(2).enabled());
    ExpectColour(ui->BuffIcons[2]->color(), kCalm, "calm");
    // It shows again when bought again.
    Run(2, 600);
    driver.Step();
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(Minutes(2), "10");
}

TEST_F(BuffIconsTest, MissingEntriesAreAContentFaultNotACrash) {
    // Buffs 0 and 1 keep an icon, but just buff 0 keeps its countdown. With every buff running,
    // each kind of gap is met in one step.
    ui->BuffIcons.resize(2);
    ui->Countdown.resize(1);
    for (std::size_t i = 0; i < Record().BuffTime.size(); ++i)
        Run(i, 120);
    driver.Step();
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // 120 s are 2 minutes, so the complete entry works normally next to the broken ones.
    EXPECT_EQ(Minutes(0), "2");
    bool logged = false;
    for (const engine::LogLine& e : engine::Log::Recent())
        logged = logged || e.text.find("BuffUI") != std::string::npos;
    EXPECT_TRUE(logged);
}

// The blend from Color1 to Color2 is (sin(time x Speed) + 1) / 2. With a Speed of half pi, times
// 0, 1 and 3 give sines of 0, 1 and -1, so the blend is 0.5, 1 and 0.
TEST(ColorBlinkerTest, PulsesBetweenItsColoursWithTheSine) {
    game::ColorBlinker blinker;
    blinker.Color1 = {0.0f, 0.0f, 0.0f, 0.0f};
    blinker.Color2 = {1.0f, 0.5f, 0.25f, 1.0f};
    blinker.Speed = std::numbers::pi_v<float> / 2.0f;
    ExpectColour(blinker.ColorAt(0.0), {0.5f, 0.25f, 0.125f, 0.5f}, "sine 0: half way");
    ExpectColour(blinker.ColorAt(1.0), blinker.Color2, "sine 1");
    ExpectColour(blinker.ColorAt(3.0), blinker.Color1, "sine -1");
}

TEST_F(BattleTest, TheBlinkerColoursItsImageElseItsText) {
    engine::Runtime& rt = driver.runtime();
    engine::Object& both = rt.CreateObject("Both", gm->myUICanvas.get());
    auto& image = both.AddComponent<engine::Image>();
    auto& label = both.AddComponent<engine::Text>();
    auto& first = both.AddComponent<game::ColorBlinker>();
    engine::Object& textOnly = rt.CreateObject("Text", gm->myUICanvas.get());
    auto& text = textOnly.AddComponent<engine::Text>();
    auto& second = textOnly.AddComponent<game::ColorBlinker>();
    // Both blinkers get the same colours and speed, so one expected colour serves for the image
    // and for the lone text.
    for (game::ColorBlinker* b : {&first, &second}) {
        b->Color1 = {0.0f, 0.0f, 0.0f, 1.0f};
        b->Color2 = {1.0f, 1.0f, 1.0f, 1.0f};
        b->Speed = 3.0f;
    }
    // This green lies off the line from black to white, so a blinker can never produce it by
    // chance.
    const Color marker{0.1f, 0.9f, 0.1f, 1.0f};
    image.SetColor(marker);
    label.SetColor(marker);
    text.SetColor(marker);
    driver.Step();
    // Read after the step, so the time is the one the blinkers used in that frame.
    const Color expected = first.ColorAt(engine::Time::time());
    ExpectColour(image.color(), expected, "image");
    ExpectColour(label.color(), marker, "the text beside an image");
    ExpectColour(text.color(), expected, "text alone");
    // Disabled, it leaves the colour alone.
    second.SetEnabled(false);
    text.SetColor(marker);
    driver.Step();
    ExpectColour(text.color(), marker, "disabled");
}

}  // namespace
}  // namespace battle_test
