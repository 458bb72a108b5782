#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/BattleUIManager.h"
#include "battle/Character.h"
#include "battle/CharacterUIBox.h"
#include "battle/SkillButtons.h"
#include "data/StageManager.h"
#include "engine/RecordingAudio.h"
#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "guild/GuildHallTestScene.h"
#include "guild/PartyDropBand.h"
#include "support/NamedCase.h"

namespace {

using game::Character;
using game::CharacterUIBox;
using game::PartyDropBand;

// A battle of the delivered main scene with the guild master in party box 0 and a member of the
// roster in each of the given boxes, frozen once the fighters are released so that only the boxes
// move.
class BattleBoxes : public guild_test::GuildHallScene {
protected:
    void StartBattle(std::vector<int> memberBoxes = {1, 2, 3}, int width = 1080, int height = 1920) {
        engine::Screen::SetSize(width, height);
        StartHall();
        player().StageLimit[0] = 14;
        player().Party_3_Open = true;
        player().Party_4_Open = true;
        for (int k : memberBoxes)
            hall().SetPartyCharacter(k, k, k);
        gm->nowArea = 0;
        gm->nowStage = 0;
        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(0);
        gm->OnBattleButtonOK();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(4.0)));
        gm->isBattleStarted = false;
        // The black cover clears 0.3 s after the release.
        driver.Step(Frames(0.5));
        ASSERT_FALSE(gm->myBlackScreen->object().activeInHierarchy());
        ratio = gm->ScreenRatio;
        sound.audio.Clear();
    }

    Character& fighter(int slot) { return *gm->Party[static_cast<std::size_t>(slot)]; }
    CharacterUIBox& battleBox(int slot) { return *fighter(slot).myUI; }
    engine::Vec3 At(int slot) { return battleBox(slot).transform().position(); }
    std::vector<int> Orders() {
        std::vector<int> orders;
        for (int s = 0; s < 4; ++s)
            orders.push_back(fighter(s).orderIndex);
        return orders;
    }
    float BandMiddle(int k) const {
        return (PartyDropBand::kFrom[k] + PartyDropBand::kHeight / 2.0f) * ratio;
    }
    int Plays(int clip) const {
        return static_cast<int>(sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip, clip));
    }
    // The box of party slot `slot` dragged by the pointer to the height y, with time to glide.
    void DragBox(int slot, float y) { DragFrom(Centre(battleBox(slot).object()), y, 12); }

    // Screen positions reached through the box parent's space, to a hundredth of a pixel.
    static void ExpectAt(engine::Vec3 at, engine::Vec3 want) {
        EXPECT_NEAR(at.x, want.x, 0.01f);
        EXPECT_NEAR(at.y, want.y, 0.01f);
    }

    float ratio = 1.0f;
};

// ---- Where the boxes rest.

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

class BattleBoxesOnScreen : public BattleBoxes, public ::testing::WithParamInterface<ScreenCase> {};

// Each box rests in its order's drop band, on its TargetPosition, in the column under the box
// parent; nothing of the battle's controls covers a box.
TEST_P(BattleBoxesOnScreen, EachBoxRestsInTheBandOfItsOrderClearOfTheControls) {
    StartBattle({1, 2, 3}, GetParam().width, GetParam().height);
    EXPECT_FLOAT_EQ(ratio, static_cast<float>(GetParam().height) / 1920.0f);
    const auto rect = [](const engine::Object& o) {
        const engine::Quad q =
            engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
        return std::array<float, 4>{std::min(q.p[0].x, q.p[2].x), std::min(q.p[0].y, q.p[2].y),
                                    std::max(q.p[0].x, q.p[2].x), std::max(q.p[0].y, q.p[2].y)};
    };
    const auto overlap = [](std::array<float, 4> a, std::array<float, 4> b) {
        return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];
    };
    std::vector<const engine::Object*> controls{&gm->SmiteDamageText->object(),
                                                gm->SpeedButtonBack->object().parent()};
    for (const auto& button : gm->SkillButton)
        controls.push_back(&button->object());
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const CharacterUIBox& box = battleBox(s);
        EXPECT_EQ(PartyDropBand::OrderAt(Centre(box.object()).y, ratio), s);
        EXPECT_EQ(box.transform().localPosition(), (engine::Vec3{0.0f, CharacterUIBox::kRestY[s], 0.0f}));
        EXPECT_EQ(box.TargetPosition, box.transform().position());
        EXPECT_FALSE(box.CorMoveTo.IsRunning());
        // Inside the screen, clear of the next box and of every control.
        const auto r = rect(box.object());
        EXPECT_GE(r[0], 0.0f);
        EXPECT_LE(r[2], static_cast<float>(GetParam().width));
        if (s < 3) {
            EXPECT_FALSE(overlap(r, rect(battleBox(s + 1).object())));
        }
        for (const engine::Object* c : controls)
            EXPECT_FALSE(overlap(r, rect(*c))) << c->name();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BattleBoxesOnScreen,
                         ::testing::Values(ScreenCase{"Reference", 1080, 1920},
                                           ScreenCase{"HalfSize", 540, 960}),
                         testing_support::CaseName());

TEST_F(BattleBoxes, AFreshBoxWaitsBelowTheScreenAndTheManagerIsLinked) {
    StartBattle({1, 3});
    // Party box 2 is empty: its fighter never links itself, and its box stays parked.
    const engine::Ref<CharacterUIBox> parked = fighter(2).myUI;
    ASSERT_TRUE(parked);
    EXPECT_FALSE(parked->myCharacter);
    ExpectAt(parked->transform().position(), CharacterUIBox::kParked);
    EXPECT_EQ(parked->TargetPosition, CharacterUIBox::kParked);
    ASSERT_TRUE(gm->myBattleUI);
    EXPECT_TRUE(gm->myBattleUI->initialized);
    EXPECT_EQ(&gm->myBattleUI->object(), gm->BattleUIParent.get());
}

// ---- Releasing a box: the band edges, closed below and open above, scaled by the screen.

struct BandCase {
    float y;    // the release height on a 1920-pixel screen, scaled by the case's ratio
    int order;  // the order the box of order 1 ends with; 1 also for "no band"
};

void ReleaseTable(CharacterUIBox& box, Character& fighter, float ratio,
                  std::initializer_list<BandCase> cases) {
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.y);
        box.isDragging = true;
        box.transform().SetPosition({box.transform().position().x, c.y * ratio, 0.0f});
        box.OnPointerUp({});
        EXPECT_FALSE(box.isDragging);
        EXPECT_EQ(fighter.orderIndex, c.order);
        if (fighter.orderIndex != 1) box.SwapOrder(1);
        ASSERT_EQ(fighter.orderIndex, 1);
    }
}

TEST_F(BattleBoxes, TheReleaseHeightPicksTheBandAtFullScreen) {
    StartBattle();
    ReleaseTable(battleBox(1), fighter(1), ratio,
                 {{780.0f, 0},
                  {974.9f, 0},
                  {975.0f, 1},
                  {779.9f, 1},
                  {584.9f, 2},
                  {390.0f, 2},
                  {389.9f, 3},
                  {195.0f, 3},
                  {194.9f, 1},
                  {0.0f, 1},
                  {1500.0f, 1}});
}

TEST_F(BattleBoxes, TheReleaseHeightPicksTheBandAtHalfScreen) {
    StartBattle({1, 2, 3}, 540, 960);
    ASSERT_FLOAT_EQ(ratio, 0.5f);
    // The bands are 97.5 pixels high and the lowest starts at 97.5.
    ReleaseTable(battleBox(1), fighter(1), 1.0f,
                 {{97.5f, 3},
                  {97.4f, 1},
                  {194.9f, 3},
                  {195.0f, 2},
                  {390.0f, 0},
                  {389.9f, 1},
                  {487.4f, 0},
                  {487.5f, 1},
                  {780.0f, 1}});
}

// ---- Dragging.

TEST_F(BattleBoxes, DraggingTheFirstBoxIntoTheThirdBandSwapsThoseTwoOnly) {
    StartBattle();
    const engine::Vec3 rest0 = At(0);
    const engine::Vec3 rest2 = At(2);
    const engine::Vec3 spot0 = fighter(0).TargetPosition;
    const engine::Vec3 spot2 = fighter(2).TargetPosition;
    const engine::Vec3 stood0 = fighter(0).transform().localPosition();
    const engine::Vec3 stood2 = fighter(2).transform().localPosition();
    const engine::Vec3 rest1 = At(1);
    const engine::Vec3 rest3 = At(3);

    driver.PressPointer(Centre(battleBox(0).object()));
    driver.Step();
    EXPECT_TRUE(battleBox(0).isDragging);
    EXPECT_EQ(Plays(31), 1);
    // The box follows the pointer up and down only.
    driver.MovePointer({Centre(battleBox(0).object()).x + 200.0f, BandMiddle(1)});
    driver.Step();
    EXPECT_FLOAT_EQ(At(0).y, BandMiddle(1));
    EXPECT_FLOAT_EQ(At(0).x, rest0.x);
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2, 3}));
    driver.MovePointer({rest0.x, BandMiddle(2)});
    driver.Step();
    driver.ReleasePointer({rest0.x, BandMiddle(2)});
    driver.Step();

    EXPECT_FALSE(battleBox(0).isDragging);
    EXPECT_EQ(Orders(), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(Plays(32), 1);
    // Both fighters walk: their spots changed, and neither jumped there.
    EXPECT_EQ(fighter(0).TargetPosition, spot2);
    EXPECT_EQ(fighter(2).TargetPosition, spot0);
    EXPECT_EQ(fighter(0).transform().localPosition(), stood0);
    EXPECT_EQ(fighter(2).transform().localPosition(), stood2);
    // The boxes exchanged their places and glide there within 0.1 s.
    EXPECT_EQ(battleBox(0).TargetPosition, rest2);
    EXPECT_EQ(battleBox(2).TargetPosition, rest0);
    EXPECT_TRUE(battleBox(2).CorMoveTo.IsRunning());
    driver.Step(Frames(0.1) + 4);
    ExpectAt(At(0), rest2);
    ExpectAt(At(2), rest0);
    ExpectAt(At(1), rest1);
    ExpectAt(At(3), rest3);
    EXPECT_FALSE(battleBox(0).CorMoveTo.IsRunning());
    // A drag is no tap.
    EXPECT_EQ(gm->mainTarget, -1);
    EXPECT_EQ(Plays(10), 0);

    // Back into its own band, and out of every band: no swap, no sound, the box glides back.
    DragBox(0, BandMiddle(2));
    DragBox(0, 1500.0f * ratio);
    EXPECT_EQ(Orders(), (std::vector<int>{2, 1, 0, 3}));
    EXPECT_EQ(Plays(32), 1);
    ExpectAt(At(0), rest2);
}

TEST_F(BattleBoxes, AGlideFollowsATargetChangedOnTheWay) {
    StartBattle();
    const engine::Vec3 rest1 = At(1);
    const engine::Vec3 rest3 = At(3);
    battleBox(1).transform().SetPosition(rest1 + engine::Vec3{0.0f, 150.0f, 0.0f});
    driver.Step(2);
    ASSERT_TRUE(battleBox(1).CorMoveTo.IsRunning());
    battleBox(1).SwapOrder(3);
    driver.Step(Frames(0.1) + 4);
    ExpectAt(At(1), rest3);
    ExpectAt(At(3), rest1);
}

TEST_F(BattleBoxes, TheManagerPutsEveryBoxAtOnceOnItsPlace) {
    StartBattle();
    std::vector<engine::Vec3> rests;
    for (int s = 0; s < 4; ++s) {
        rests.push_back(At(s));
        battleBox(s).transform().SetPosition({10.0f, 20.0f, 0.0f});
    }
    gm->myBattleUI->ResetPartyUIPosition();
    for (int s = 0; s < 4; ++s)
        ExpectAt(At(s), rests[static_cast<std::size_t>(s)]);
}

// An empty party slot holds its band: a drop there sounds and changes nothing, and the slot
// before a member does not stand in for that member's order.
TEST_F(BattleBoxes, ADropInTheBandOfAnEmptySlotChangesNothing) {
    StartBattle({1, 3});
    const engine::Vec3 rest0 = At(0);
    const engine::Vec3 rest3 = At(3);
    DragBox(0, BandMiddle(2));
    EXPECT_EQ(Plays(32), 1);
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(battleBox(0).TargetPosition, rest0);
    ExpectAt(At(0), rest0);

    // Order 0 moves to slot 3 and back again past the empty slot 2.
    DragBox(3, BandMiddle(0));
    EXPECT_EQ(Orders(), (std::vector<int>{3, 1, 2, 0}));
    DragBox(0, BandMiddle(0));
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2, 3}));
    ExpectAt(At(0), rest0);
    ExpectAt(At(3), rest3);
    EXPECT_EQ(Plays(32), 3);
}

TEST_F(BattleBoxes, ABoxWithoutAFighterIgnoresEverything) {
    StartBattle({1, 3});
    CharacterUIBox& empty = *fighter(2).myUI;
    gm->mainTarget = -1;
    empty.OnPointerDown({});
    EXPECT_FALSE(empty.isDragging);
    empty.isDragging = true;
    empty.transform().SetPosition({100.0f, BandMiddle(0), 0.0f});
    empty.OnPointerUp({});
    EXPECT_TRUE(empty.isDragging);  // the release did nothing either
    empty.SetMainTarget();
    empty.SwapOrder(0);
    empty.ResetPosition();
    driver.Step(10);
    ExpectAt(empty.transform().position(), {100.0f, BandMiddle(0), 0.0f});
    EXPECT_EQ(empty.TargetPosition, CharacterUIBox::kParked);
    EXPECT_EQ(gm->mainTarget, -1);
    EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Plays(31) + Plays(32) + Plays(10), 0);
}

// ---- Tapping: the main target.

TEST_F(BattleBoxes, ATapSetsOrClearsTheMainTargetAndLightsItsBox) {
    StartBattle();
    struct Case {
        int before;  // MainTargetCode
        int tapped;  // party slot
        int after;
    };
    for (const Case& c : {Case{-1, 1, 1}, Case{1, 1, -1}, Case{2, 1, 1}, Case{0, 3, 3}, Case{12, 2, 2},
                          Case{10, 0, 0}, Case{13, 3, 3}}) {
        SCOPED_TRACE(c.before * 10 + c.tapped);
        gm->mainTarget = c.before;
        sound.audio.Clear();
        driver.Tap(Centre(battleBox(c.tapped).object()));
        driver.Step(Frames(0.1) + 4);
        EXPECT_EQ(gm->mainTarget, c.after);
        EXPECT_EQ(Plays(10), 1);
        EXPECT_EQ(Plays(32), 0);
        EXPECT_EQ(Orders(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_FALSE(battleBox(c.tapped).isDragging);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(battleBox(s).Highlight->enabled(), s == c.after) << s;
    }
}

TEST_F(BattleBoxes, AFighterNotSetUpGetsNoHighlight) {
    StartBattle();
    // Its party box emptied, the fighter cannot set itself up again while still linked.
    hall().Party[2]->dataIndex = -1;
    fighter(2).initialized = false;
    gm->mainTarget = 2;
    driver.Step(2);
    EXPECT_EQ(battleBox(2).myCharacter.get(), &fighter(2));
    EXPECT_FALSE(battleBox(2).Highlight->enabled());
    gm->mainTarget = 1;
    driver.Step();
    EXPECT_TRUE(battleBox(1).Highlight->enabled());
}

}  // namespace
