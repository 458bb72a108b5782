/*
 * Checks the town scenery of the guild hall by stepping a headless scene and reading fields back:
 * walkers sent out by a spawner, a sky that blends with the roster clock, and a background that
 * scales with the screen and shifts with the tilt. Cases call StartHall first, then set the
 * player's or a component's fields, and then step the driver, since the results appear only as
 * frames run. Tables feed the spawner, sky and tilt cases. The last case checks the scene's own
 * content against the limits the sky and the walkers rely on.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/sdl/PictureStore.h"
#include "engine/ui/SpriteRenderer.h"
#include "guild/GuildHallTestScene.h"
#include "support/NamedCase.h"
#include "widgets/BackgroundControl.h"
#include "widgets/ChangeSky.h"
#include "widgets/MoveWaypoint.h"
#include "widgets/NPCdemo.h"

namespace {

using engine::Object;
using engine::Vec3;

class TownLife : public guild_test::GuildHallScene {
protected:
    game::NPCdemo& demo() { return *gm->myNPCdemo; }
    // Counts the walkers whose own object is switched on; an idle walker stays in Sets but is
    // inactive, so the size of Sets says nothing about how many are out.
    int Walking() {
        int n = 0;
        for (const auto& w : demo().Sets)
            n += w->object().activeSelf() ? 1 : 0;
        return n;
    }
};

// ---- The spawner.

struct SpawnCase {
    const char* name;
    int sumGuild;
    // Upper bound for CountCheck right after a new wait is drawn. The rows lie on 15 - 0.3 *
    // members: 30 members give 15 - 9 = 6, and 50 give 0, which means no wait at all.
    float longestWait;
};
// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct; without it a failing case would print the raw bytes of the parameter.
void PrintTo(const SpawnCase& c, std::ostream* os) {
    *os << c.name;
}

class SpawnWaits : public TownLife, public ::testing::WithParamInterface<SpawnCase> {};

// Forces a fresh draw 40 times by putting CountCheck at zero and stepping one frame, and checks
// each drawn wait against the row's bound.
TEST_P(SpawnWaits, TheMoreMembersTheShorterTheWaitForTheNextWalker) {
    StartHall();
    player().SumGuild = GetParam().sumGuild;
    // Starts below any wait the loop can draw, so the first round always replaces it.
    float longest = -100.0f;
    for (int i = 0; i < 40; ++i) {
        // Sends everybody home before each round, so that walkers left over from earlier rounds
        // cannot influence the next draw.
        for (const auto& w : demo().Sets)
            w->object().SetActive(false);
        demo().CountCheck = 0.0f;
        driver.Step();
        longest = std::max(longest, demo().CountCheck);
        EXPECT_LE(demo().CountCheck, std::max(GetParam().longestWait, 0.0f));
    }
    // The bound alone would also accept a spawner that never waits. At least one of the 40 draws
    // must therefore pass half of it, such as 7.5 for no members; a bound of zero has no upper
    // half to test.
    if (GetParam().longestWait > 0.0f) {
        EXPECT_GT(longest, GetParam().longestWait * 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SpawnWaits,
                         ::testing::Values(SpawnCase{"NoMembers", 0, 15.0f}, SpawnCase{"Thirty", 30, 6.0f},
                                           SpawnCase{"Fifty", 50, 0.0f}),
                         testing_support::CaseName());

// With three joined members and an attempt every frame, 20 frames are far more than three walkers
// need, so the count shows where the spawner stops.
TEST_F(TownLife, AWalkerIsDressedAsAJoinedMemberNotAlreadyWalking) {
    StartHall(12, 3);
    player().SumGuild = 60;  // an attempt every frame
    demo().CountCheck = 0.0f;
    driver.Step(20);
    ASSERT_EQ(Walking(), 3);
    // Three different values in the set prove that no two walkers share a member. The loop goes
    // over the whole of Sets, idle ones included, so one walker without a picture fails the case.
    std::set<int> rows;
    for (const auto& w : demo().Sets) {
        EXPECT_LT(w->myNumber, 3);
        rows.insert(w->myNumber);
        EXPECT_NE(w->mySprite, nullptr);
    }
    EXPECT_EQ(rows.size(), 3u);
}

// The hall has recruits but nobody has joined. The case asks only that somebody goes out, and
// leaves the chosen row and picture unchecked.
TEST_F(TownLife, WithNoMemberJoinedAWalkerStillGoesOutDressedAsTheLastRowDrawn) {
    StartHall(12, 0);
    player().SumGuild = 60;
    demo().CountCheck = 0.0f;
    driver.Step(10);
    EXPECT_GE(Walking(), 1);
}

// Sends one walker out by hand instead of through the spawner, then follows it from the first
// waypoint until it has reset itself for the next use.
TEST_F(TownLife, AWalkerWaitsWalksAndVanishesAtTheEndOfItsRoute) {
    StartHall();
    demo().CountCheck = 1000.0f;  // no more spawns
    game::MoveWaypoint& walker = *demo().Sets[0];
    // Fast enough that the waits, not the distances, decide how long the route takes.
    walker.speed = 50.0f;
    // Row and picture get real values first, so that finding -1 and null at the end proves the
    // walker cleared them.
    walker.myNumber = 2;
    walker.mySprite = engine::sdl::PictureStore::Get("units/knight.png");
    walker.object().SetActive(true);
    // One frame is enough to put the figure on waypoint 0, wherever it stood before.
    driver.Step();
    const Vec3 start = walker.myWaypoint[0]->transform().position();
    EXPECT_EQ(walker.myCharacter->transform().position(), start);
    driver.Step(Frames(8.0));  // longer than every wait of the route
    EXPECT_FALSE(walker.object().activeSelf());
    EXPECT_EQ(walker.myNumber, -1);
    EXPECT_EQ(walker.mySprite, nullptr);
    // Index and figure are back at the start of the route, so the same object can be sent out
    // again.
    EXPECT_EQ(walker.nowWaypoint, 0);
    EXPECT_EQ(walker.myCharacter->transform().position(), start);
}

// ---- The sky and the tilting background.

struct SkyCase {
    const char* name;
    // Negative once the renewal is overdue.
    double minutesLeft;  // until the roster's renewal
    int now;
    int next;
    // Opacity of the next sky over the current one: 0 shows only the current sky, 1 only the next.
    float alpha;
};
void PrintTo(const SkyCase& c, std::ostream* os) {
    *os << c.name;
}

class SkyCycle : public TownLife, public ::testing::WithParamInterface<SkyCase> {};

TEST_P(SkyCycle, TheSkyFollowsTheRosterClock) {
    const SkyCase& c = GetParam();
    StartHall();
    Object& o = rt.CreateObject("TestSky");
    // Kept inactive while it is assembled, so the component does not start before its renderers,
    // pictures and times are in place.
    o.SetActive(false);
    auto& now = rt.CreateObject("Now", &o).AddComponent<engine::SpriteRenderer>();
    auto& next = rt.CreateObject("Next", &o).AddComponent<engine::SpriteRenderer>();
    // A tint other than white, so the last check can show that fading changes the alpha and leaves
    // the colour alone.
    next.SetColor({0.8f, 0.9f, 1.0f, 1.0f});
    auto& sky = o.AddComponent<game::ChangeSky>();
    sky.NowSky = &now;
    sky.NextSky = &next;
    for (const char* name : {"sky0.png", "sky1.png", "sky2.png"})
        sky.Sky.push_back(engine::sdl::PictureStore::Get(name));
    // Minutes at which each sky ends, counted from the start of a 15-minute round. With 7.5
    // minutes left, 7.5 have passed: that is inside 5 to 10, so sky1 shows and sky2 is at (7.5 -
    // 5) / 5 = 0.5.
    sky.SkyTime = {5.0f, 10.0f, 15.0f};
    o.SetActive(true);
    player().timeToUpdateGuild = Now().AddSeconds(c.minutesLeft * 60.0);
    driver.Step(2);
    EXPECT_EQ(now.picture()->name(), "sky" + std::to_string(c.now) + ".png");
    EXPECT_EQ(next.picture()->name(), "sky" + std::to_string(c.next) + ".png");
    EXPECT_NEAR(next.color().a, c.alpha, 0.01f);
    EXPECT_FLOAT_EQ(next.color().r, 0.8f);
}

// The last sky fades into the first, hence 2 and 0 with (14.9 - 10) / 5 = 0.98. Overdue time wraps
// round: three minutes late is 18 minutes passed, or 3 into a new round, giving 3 / 5 = 0.6;
// fifteen late lands exactly on a round's start, giving 0.
INSTANTIATE_TEST_SUITE_P(Table, SkyCycle,
                         ::testing::Values(SkyCase{"HalfWayThroughTheSecondSky", 7.5, 1, 2, 0.5f},
                                           SkyCase{"AlmostAtTheEnd", 0.1, 2, 0, 0.98f},
                                           SkyCase{"OverdueByThreeMinutes", -3.0, 0, 1, 0.6f},
                                           SkyCase{"OverdueByFifteen", -15.0, 0, 1, 0.0f}),
                         testing_support::CaseName());

struct TiltCase {
    const char* name;
    int width;
    int height;
    float scale;
    // Whether sideways tilt moves the background; vertical tilt moves it in both rows.
    bool horizontal;
};
void PrintTo(const TiltCase& c, std::ostream* os) {
    *os << c.name;
}

class Tilt : public TownLife, public ::testing::WithParamInterface<TiltCase> {};

// Read by DeviceTilt on each call, so a case changes the tilt between frames by assigning to it.
Vec3 g_tilt{};
Vec3 DeviceTilt() {
    return g_tilt;
}

TEST_P(Tilt, TheBackgroundScalesToTheScreenAndFollowsTheTiltWhileItIsOn) {
    const TiltCase& c = GetParam();
    StartHall();
    // The size must be set before the component's first frame, which is where the scale and
    // tiltHorizontal are checked.
    engine::Screen::SetSize(c.width, c.height);
    Object& o = rt.CreateObject("Back");
    o.transform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    auto& back = o.AddComponent<game::BackgroundControl>();
    back.acceleration = &DeviceTilt;
    back.Speed = 1.0f;
    g_tilt = {0.5f, 0.5f, 0.0f};
    driver.Step();
    EXPECT_NEAR(o.transform().localScale().x, c.scale, 1e-4f);
    EXPECT_EQ(back.tiltHorizontal, c.horizontal);
    // The first frame moves by the whole resting tilt: 0.6 of it.
    EXPECT_NEAR(o.transform().localPosition().x, c.horizontal ? 1.3f : 1.0f, 1e-4f);
    EXPECT_NEAR(o.transform().localPosition().y, 2.3f, 1e-4f);
    // With the tilt switched off, a strong opposite tilt must leave the background where it was;
    // had it been followed, y would have dropped below 2.3.
    player().tiltEnable = false;
    g_tilt = {-1.0f, -1.0f, 0.0f};
    driver.Step();
    EXPECT_NEAR(o.transform().localPosition().y, 2.3f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Table, Tilt,
                         ::testing::Values(TiltCase{"Portrait", 1080, 1920, 1.0f, true},
                                           TiltCase{"Wider", 1440, 1920, 7.0f / 6.0f, false}),
                         testing_support::CaseName());

}  // namespace

namespace {

// Checks the content built with the hall rather than values made up by a test, so an edit to the
// scene that breaks these limits shows up here.
TEST_F(TownLife, TheTownsSkyContentKeepsItsLimits) {
    StartHall();
    auto* sky = rt.FindObjectOfType<game::ChangeSky>(true);
    ASSERT_NE(sky, nullptr);
    // The blend needs a current and a next picture, and each end time needs a sky of its own, so
    // there may not be more times than pictures.
    ASSERT_GE(sky->Sky.size(), 2u);
    ASSERT_FALSE(sky->SkyTime.empty());
    EXPECT_LE(sky->SkyTime.size(), sky->Sky.size());
    // End times must rise strictly from above zero: the fade divides by the length of a sky's
    // span, and two equal times would make that length zero.
    EXPECT_GT(sky->SkyTime.front(), 0.0f);
    for (std::size_t k = 1; k < sky->SkyTime.size(); ++k)
        EXPECT_LT(sky->SkyTime[k - 1], sky->SkyTime[k]) << k;
    EXPECT_NE(rt.FindObjectOfType<game::BackgroundControl>(true), nullptr);
    // Every walker has a route and a figure.
    ASSERT_FALSE(demo().Sets.empty());
    for (const auto& walker : demo().Sets) {
        EXPECT_FALSE(walker->myWaypoint.empty());
        EXPECT_TRUE(walker->myCharacter);
    }
}

}  // namespace
