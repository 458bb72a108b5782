/*
 * Checks how an EventScriptData takes the state that follows a scene from the StateAfterPlay cell
 * of its rows. The parameterised test loads two rows for each cell value and compares state, log
 * and line count. The two plain tests cover a missing cell, an import through setData, and rows
 * that do not load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataTestSupport.h"
#include "data/EventScriptData.h"
#include "engine/Log.h"
#include "support/HeadlessDriver.h"

namespace game {
namespace {

using data_test::MakeRow;

struct StateCase {
    const char* cell;
    GS state;
    bool logged;
};

class SceneStateTest : public ::testing::TestWithParam<StateCase> {
protected:
    EventScriptData& Scene() { return engine::CreateObject("Scene")->AddComponent<EventScriptData>(); }

    testing_support::HeadlessDriver driver;
};

// The state after a scene comes with the delivered lines, by name or number; a cell that names no
// state, or the story's own state (which would leave the story panel up), ends in the guild.
TEST_P(SceneStateTest, TheDeliveredLinesNameTheStateAfterTheScene) {
    const StateCase& c = GetParam();
    EventScriptData& scene = Scene();
    // No case expects Shop, so a load that left the field untouched would fail all of them.
    scene.StateAfterPlay = GS::Shop;
    ASSERT_TRUE(scene.LoadRows({MakeRow({{"Cmd", "Title"}, {"English", "T"}, {"StateAfterPlay", c.cell}}),
                                MakeRow({{"Cmd", "Wait"}, {"time", "1"}})}));
    EXPECT_EQ(scene.StateAfterPlay, c.state);
    EXPECT_EQ(engine::Log::Contains("names no state to end in"), c.logged);
    EXPECT_EQ(scene.LineCount(), 2);
}

// "Mission" and "9" give the same state by name and by number, while "mission" differs only in
// case and is turned down.
INSTANTIATE_TEST_SUITE_P(
    Cells, SceneStateTest,
    ::testing::Values(StateCase{"Mission", GS::Mission, false}, StateCase{"9", GS::Mission, false},
                      StateCase{"Guild", GS::Guild, false}, StateCase{"SceneSelect", GS::SceneSelect, false},
                      StateCase{"Event", GS::Guild, true}, StateCase{"15", GS::Guild, true},
                      StateCase{"mission", GS::Guild, true}, StateCase{"", GS::Guild, true},
                      StateCase{"21", GS::Guild, true}));

TEST_F(SceneStateTest, WithoutTheCellTheStateStaysAndAnImportNeverChangesIt) {
    EventScriptData& scene = Scene();
    scene.StateAfterPlay = GS::Smite;
    ASSERT_TRUE(scene.LoadRows({MakeRow({{"Cmd", "Title"}})}));
    EXPECT_EQ(scene.StateAfterPlay, GS::Smite);
    // Sheet rows rebuild the lines only.
    ASSERT_TRUE(scene.setData({MakeRow({{"Cmd", "Title"}, {"StateAfterPlay", "Mission"}})}));
    EXPECT_EQ(scene.StateAfterPlay, GS::Smite);
}

TEST_F(SceneStateTest, UnreadableLinesLeaveTheStateAsItWas) {
    EventScriptData& scene = Scene();
    scene.StateAfterPlay = GS::Smite;
    // The state cell is a good one here, so Smite surviving shows that the state is not taken from
    // rows that fail to load.
    EXPECT_FALSE(scene.LoadRows({MakeRow({{"Cmd", "Talk"}, {"Int1", "x"}, {"StateAfterPlay", "Mission"}})}));
    EXPECT_FALSE(scene.LoadRows({}));
    EXPECT_EQ(scene.StateAfterPlay, GS::Smite);
}

}  // namespace
}  // namespace game
