/*
 * Moves the main scene from state to state, through its buttons or by entering states directly,
 * and checks the state, the open panel, the music and the sounds. Each test starts settled in the
 * guild hall with an empty sound record. A click sets the state and plays its sound at once, so
 * these are read straight after it, while panels open and close over several frames and are
 * compared only after a second of stepping. StatePanels() is the list behind the panel checks, and
 * the fixture's base supplies the scene, the player and the driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "flow/FlowTestScene.h"
#include "widgets/PanelControl.h"

using game::GS;
using Kind = engine::RecordingAudio::Call::Kind;

namespace {

class Navigation : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        // The screen's own transitions settle before each check.
        driver.Step(Frames(1.0));
        // Drops what was recorded while the scene started, so that later counts and LastClip()
        // cover only what a test does.
        sound.audio.Clear();
    }

    // Takes the first button of that name, hidden ones included. A wrong name is recorded as a
    // failure and gives null, which callers have to handle.
    engine::Button* ButtonNamed(const std::string& name) {
        for (engine::Button* b : rt.FindObjectsOfType<engine::Button>(true))
            if (b->object().name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }

    // Clicks the button without the pointer, so it works even where the button is hidden or
    // covered. A missing button has already been reported and is skipped.
    void Press(const std::string& name) {
        if (engine::Button* b = ButtonNamed(name)) b->Click();
    }

    // The state panels that are open once their transitions have ended.
    std::vector<std::string> OpenPanels() {
        // The names come in the order of StatePanels(). Comparing with a list of one name
        // therefore demands that this panel is open and that no other is.
        std::vector<std::string> open;
        for (engine::Object* panel : StatePanels())
            if (panel->activeSelf()) open.push_back(panel->name());
        return open;
    }

    std::vector<engine::Object*> StatePanels() {
        // A panel left out here would escape every check for panels open by mistake. The roll of
        // the credits is not in the list, which is why Credit expects no panel at all.
        std::vector<engine::Object*> all = {gm->Panel_Guild.get(),
                                            gm->Panel_Shop.get(),
                                            &gm->SmiteUpgradeMenu->object(),
                                            &gm->GuildMasterMenu->object(),
                                            gm->Panel_Hero.get(),
                                            gm->Panel_NPC.get(),
                                            gm->Panel_Mob.get(),
                                            gm->Panel_Mission.get(),
                                            gm->Panel_SpecialMission.get(),
                                            gm->Panel_Dungeon.get(),
                                            gm->Panel_Battle.get(),
                                            gm->Panel_Event.get(),
                                            gm->Panel_EventSelect.get(),
                                            gm->Panel_Achievement.get(),
                                            gm->Panel_Training.get(),
                                            gm->Panel_Gift.get(),
                                            gm->Panel_Option.get(),
                                            gm->Panel_Gacha.get(),
                                            gm->Panel_Logo.get()};
        return all;
    }

    int LastClip() const {
        // Later clips overwrite earlier ones, so the last one wins; -1 means that none has been
        // played since the record was cleared.
        int clip = -1;
        for (const auto& call : sound.audio.calls())
            if (call.kind == Kind::PlayClip) clip = call.number;
        return clip;
    }
};

struct NavCase {
    const char* button;
    GS state;
    const char* panel;
    int track;  // the music that plays afterwards; -1 where the state leaves it alone
    int clip;
};

TEST_F(Navigation, EachButtonEntersItsStateShowsItsPanelAndPlaysItsMusicAndSound) {
    // The party has no panel of its own and keeps the guild's. The three kinds of mission play
    // clip 29 and the rest clip 4, and only the hero, NPC and mob lists change the music to track
    // 1.
    const NavCase cases[] = {
        {"HeroButton", GS::HeroList, "Panel_Hero", 1, 4},
        {"NPCButton", GS::NPCList, "Panel_NPC", 1, 4},
        {"MobButton", GS::MobList, "Panel_Mob", 1, 4},
        {"ShopButton", GS::Shop, "Panel_Shop", 0, 4},
        {"SmiteButton", GS::Smite, "Panel_Smite", 0, 4},
        {"GuildMasterButton", GS::GuildMaster, "Panel_GuildMaster", 0, 4},
        {"PartyButton", GS::Party, "Panel_Guild", 0, 4},
        {"MissionButton", GS::Mission, "Panel_Mission", 0, 29},
        {"SpecialMissionButton", GS::SpecialMission, "Panel_SpecialMission", 0, 29},
        {"DungeonButton", GS::Dungeon, "Panel_Dungeon", 0, 29},
        {"EventButton", GS::SceneSelect, "Panel_EventSelect", 0, 4},
        {"AchievementButton", GS::Achievement, "Panel_Achievement", 0, 4},
        {"OptionButton", GS::Option, "Panel_Option", 0, 4},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(c.button);
        // From the guild hall, where every button is.
        Press("HomeButton");
        // The panel before must have closed and the guild's music be back, or the next case would
        // start from the wrong state.
        driver.Step(Frames(1.0));
        ASSERT_EQ(gm->GameState, GS::Guild);
        ASSERT_EQ(sound.audio.currentTrack(), 0);
        sound.audio.Clear();

        Press(c.button);
        EXPECT_EQ(gm->GameState, c.state);
        // Read before any frame is stepped, so the clip has to come from the click itself.
        EXPECT_EQ(LastClip(), c.clip);
        driver.Step(Frames(1.0));
        EXPECT_EQ(OpenPanels(), std::vector<std::string>{c.panel});
        EXPECT_EQ(sound.audio.currentTrack(), c.track);
        EXPECT_TRUE(gm->Panel_Top->activeSelf());
        EXPECT_TRUE(gm->set_Guild->activeSelf());
    }
}

TEST_F(Navigation, EveryStateShowsOnlyItsOwnPanel) {
    struct StateCase {
        GS state;
        const char* panel;  // none for Credit, whose screen is the credits roll
    };
    // Covers states that no button of the test above leads to, such as Battle, Training and Gacha.
    const StateCase cases[] = {
        {GS::Logo, "Panel_Logo"},
        {GS::Guild, "Panel_Guild"},
        {GS::Shop, "Panel_Shop"},
        {GS::Smite, "Panel_Smite"},
        {GS::GuildMaster, "Panel_GuildMaster"},
        {GS::HeroList, "Panel_Hero"},
        {GS::NPCList, "Panel_NPC"},
        {GS::MobList, "Panel_Mob"},
        {GS::Party, "Panel_Guild"},
        {GS::Mission, "Panel_Mission"},
        {GS::SpecialMission, "Panel_SpecialMission"},
        {GS::Dungeon, "Panel_Dungeon"},
        {GS::Battle, "Panel_Battle"},
        {GS::SceneSelect, "Panel_EventSelect"},
        {GS::Achievement, "Panel_Achievement"},
        {GS::Event, "Panel_Event"},
        {GS::Training, "Panel_Training"},
        {GS::Gift, "Panel_Gift"},
        {GS::Gacha, "Panel_Gacha"},
        {GS::Option, "Panel_Option"},
        {GS::Credit, nullptr},
    };
    for (const StateCase& c : cases) {
        // A failure is labelled with the number of the state, as two states can share one panel
        // name.
        SCOPED_TRACE(static_cast<int>(c.state));
        Enter(c.state);
        driver.Step(Frames(1.0));
        ASSERT_EQ(gm->GameState, c.state);
        // The null has to be caught first, because a std::string must not be built from a null
        // pointer.
        const std::vector<std::string> expected =
            c.panel == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.panel};
        EXPECT_EQ(OpenPanels(), expected);
        EXPECT_EQ(gm->Panel_Top->activeSelf(), c.state != GS::Logo);
        // The guild's surroundings stay visible behind all menus and go away only for the logo,
        // the battle and the event.
        const bool town = c.state != GS::Logo && c.state != GS::Battle && c.state != GS::Event;
        EXPECT_EQ(gm->set_Guild->activeSelf(), town);
        EXPECT_EQ(gm->set_Battle->activeSelf(), c.state == GS::Battle);
        // Training and Gift each bring a scene of their own, so the ordinary one is hidden for
        // these two.
        EXPECT_EQ(gm->myNPCdemo->object().activeSelf(), c.state != GS::Training && c.state != GS::Gift);
        // The guild scenes: each shown in its state, both hidden outside the two.
        if (c.state == GS::Training) {
            EXPECT_TRUE(gm->myTrainingdemo->object().activeSelf());
        } else if (c.state == GS::Gift) {
            EXPECT_TRUE(gm->myGiftdemo->object().activeSelf());
        } else {
            EXPECT_FALSE(gm->myTrainingdemo->object().activeSelf());
            EXPECT_FALSE(gm->myGiftdemo->object().activeSelf());
        }
    }
}

TEST_F(Navigation, EveryStatePanelHasItsSwitch) {
    // The null check is fatal because the line after it uses the panel.
    for (engine::Object* panel : StatePanels()) {
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->GetComponent<game::PanelControl>(), nullptr) << panel->name();
    }
    EXPECT_NE(gm->StaffRoll->GetComponent<game::PanelControl>(), nullptr);
}

TEST_F(Navigation, PartyAfterGuildKeepsTheGuildPanelAndItsMusic) {
    const auto plays = sound.audio.Count(Kind::PlayMusic);
    Press("PartyButton");
    // Only one frame, so that a closing transition started by mistake would still be running and
    // be seen below.
    driver.Step();
    EXPECT_EQ(gm->GameState, GS::Party);
    EXPECT_TRUE(gm->Panel_Guild->GetComponent<game::PanelControl>()->isOn);
    EXPECT_FALSE(gm->Panel_Guild->GetComponent<game::PanelControl>()->deactive.IsRunning());
    EXPECT_EQ(sound.audio.Count(Kind::PlayMusic), plays);
}

TEST_F(Navigation, MissionAfterSpecialMissionsReturnsToTheLastPlayedArea) {
    player().RecentArea = 2;
    Press("SpecialMissionButton");
    // No area is chosen after the special missions. The mission button takes this -1 as the sign
    // to fall back on RecentArea, here 2.
    EXPECT_EQ(gm->nowArea, -1);
    Press("MissionButton");
    EXPECT_EQ(gm->nowArea, 2);
    EXPECT_EQ(gm->GameState, GS::Mission);
    // A chosen area is kept.
    gm->nowArea = 1;
    // The area is 1 and RecentArea is still 2, so a button that fell back every time would give 2.
    Press("MissionButton");
    EXPECT_EQ(gm->nowArea, 1);
}

TEST_F(Navigation, ShopSmiteAndGuildMasterResetTheDepthCountTheirVisitsAndRefreshTheStatus) {
    struct Counter {
        const char* button;
        std::size_t counter;
    };
    // The number is the button's place in ShopPurchase, which does not follow the order of the
    // buttons.
    for (const Counter& c :
         {Counter{"ShopButton", 0}, Counter{"GuildMasterButton", 1}, Counter{"SmiteButton", 2}}) {
        SCOPED_TRACE(c.button);
        // A copy, since the press changes the player's own counters.
        const std::vector<int> before = player().ShopPurchase;
        gm->MenuDepth = 2;
        // Each button gets a different amount, 1500, 1501 and 1502, so a text left over from the
        // button before cannot pass.
        player().Gold = 1500 + static_cast<int>(c.counter);
        Press(c.button);
        EXPECT_EQ(gm->MenuDepth, 0);
        // Only the counter of the pressed button goes up by one; the others must stay as they
        // were.
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(player().ShopPurchase[i], before[i] + (i == c.counter ? 1 : 0)) << i;
        EXPECT_EQ(gm->myGuildMenu->Gold->text(), "x " + std::to_string(player().Gold));
    }
}

TEST_F(Navigation, GuildButtonClosesThePartyPanelAndResetsTheDepthButTheNoSaveFormDoesNeither) {
    gm->myGuildMenu->PartyBox->SetActive(true);
    gm->MenuDepth = 1;
    // Changes the state and nothing else, so the depth and the party panel set above survive it,
    // while the ordinary button below resets both.
    gm->OnGuildButtonNoSave();
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_EQ(gm->MenuDepth, 1);
    EXPECT_TRUE(gm->myGuildMenu->PartyBox->activeSelf());
    Press("HomeButton");
    EXPECT_EQ(gm->MenuDepth, 0);
    EXPECT_FALSE(gm->myGuildMenu->PartyBox->activeSelf());
}

TEST_F(Navigation, AchievementsButtonHidesTheNewAchievementMarker) {
    // Switched on first, since a marker that was hidden anyway would prove nothing.
    gm->AchievementAlarm->SetActive(true);
    Press("AchievementButton");
    EXPECT_FALSE(gm->AchievementAlarm->activeSelf());
}

TEST_F(Navigation, TappingAButtonOnScreenNavigates) {
    // The shop button as the player presses it: through the pointer, at its place on the screen.
    engine::Button* shop = ButtonNamed("ShopButton");
    ASSERT_NE(shop, nullptr);
    // The middle is the mean of two opposite corners of the button's picture. Unlike Press(), the
    // tap fails when the button is hidden, covered or out of place.
    const engine::Quad quad = shop->GetComponent<engine::Image>()->ScreenQuad();
    const engine::Vec2 centre = (quad.p[0] + quad.p[2]) * 0.5f;
    driver.Tap(centre);
    EXPECT_EQ(gm->GameState, GS::Shop);
}

}  // namespace
