/*
 * Presses the back key in the states of the main scene and checks where the game goes, which box
 * opens and whether it quits. Each test starts in the guild, moves to another state if it needs
 * one, and calls driver.Back(). Boxes are answered either through GetButton or by clicking their
 * Yes and No buttons, with frames stepped in between because opening, closing and quitting take
 * time. Quitting is seen as a count kept by the test services, so the test process itself goes on.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "flow/FlowTestScene.h"

using game::GS;

namespace {

class BackKey : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        // Lets the first second in the guild pass, so that a test's key press does not fall into
        // the start of the scene.
        driver.Step(Frames(1.0));
    }

    // The answer button of the open box: "Yes" or "No".
    engine::Button* Answer(const char* name) {
        // Gives null when no box is open, when the box has no yes/no set or when the name is not
        // in it, so the tests can check the result before clicking.
        game::MessageBox* box = OpenBox();
        if (box == nullptr || !box->YesNoButtonSet) return nullptr;
        engine::Object* button = box->YesNoButtonSet->Find(name);
        return button == nullptr ? nullptr : button->GetComponent<engine::Button>();
    }
};

TEST_F(BackKey, EachStateTakesItsRoute) {
    struct Route {
        GS from;
        GS to;
    };
    const Route routes[] = {
        {GS::Mission, GS::Party},
        {GS::SpecialMission, GS::Party},
        {GS::Dungeon, GS::Party},
        {GS::Credit, GS::SceneSelect},
        {GS::Logo, GS::Logo},
        {GS::Shop, GS::Guild},
        {GS::Smite, GS::Guild},
        {GS::GuildMaster, GS::Guild},
        {GS::HeroList, GS::Guild},
        {GS::NPCList, GS::Guild},
        {GS::MobList, GS::Guild},
        {GS::Party, GS::Guild},
        {GS::SceneSelect, GS::Guild},
        {GS::Achievement, GS::Guild},
        {GS::Gacha, GS::Guild},
        {GS::Option, GS::Guild},
        // These hand the key to the battle and the story, which later own the state change.
        {GS::Battle, GS::Battle},
        {GS::Event, GS::Event},
        // The guild scenes end at once with their outcome's box.
        {GS::Training, GS::Guild},
        {GS::Gift, GS::Guild},
    };
    // The routes run one after another in the same scene, so each round has to close its boxes
    // before the next state is entered.
    for (const Route& r : routes) {
        SCOPED_TRACE(static_cast<int>(r.from));
        Enter(r.from);
        driver.Step(Frames(1.0));
        // Emptied so that the check at the end of the round proves this key press wrote the text
        // again.
        gm->myGuildMenu->Gold->SetText("");
        driver.Back();
        EXPECT_EQ(gm->GameState, r.to);
        if (r.from == GS::Battle) {
            // The battle asks whether to leave; No keeps it.
            ASSERT_NE(OpenBox(), nullptr);
            driver.Step(Frames(0.5));
            // -1 is the No answer, which leaves the battle running and closes the box.
            OpenBox()->GetButton(-1);
            driver.Step(Frames(0.5));
            EXPECT_EQ(gm->GameState, GS::Battle);
        }
        // The guild scenes settle at once and show their outcome's box.
        const bool scene = r.from == GS::Training || r.from == GS::Gift;
        // The battle's box has been answered by now, so a box may be open for the two guild scenes
        // and for no other state.
        EXPECT_EQ(OpenBox() != nullptr, scene);
        // Closing one box can bring up another, so this goes on until none is left.
        while (game::MessageBox* box = OpenBox()) {
            driver.Step(Frames(0.5));
            box->GetButton(-1);
            driver.Step(Frames(0.5));
        }
        // The screen follows and the status texts are refreshed.
        if (r.to == GS::Party || r.to == GS::Guild) {
            EXPECT_TRUE(gm->Panel_Guild->activeSelf());
        }
        EXPECT_EQ(gm->myGuildMenu->Gold->text(), "x " + std::to_string(player().Gold));
    }
}

TEST_F(BackKey, NothingHappensWhileAPopUpIsOpen) {
    Enter(GS::Shop);
    // The depth alone holds the key back; no box has to be open for it. The log line names the
    // depth that did so.
    gm->MenuDepth = 2;
    driver.Back();
    EXPECT_EQ(gm->GameState, GS::Shop);
    EXPECT_TRUE(engine::Log::Contains("MenuDepth 2"));
}

TEST_F(BackKey, InTheGuildItAsksWhetherToQuitAndYesQuitsASecondLater) {
    driver.Back();
    EXPECT_EQ(gm->GameState, GS::Guild);
    game::MessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->TitleText->text(), Text(168));
    EXPECT_EQ(box->TextMessage->GetChild(0)->GetComponent<engine::Text>()->text(), Text(169));
    // The open box counts as one level of depth, and answering it has to bring the count back to
    // 0.
    EXPECT_EQ(gm->MenuDepth, 1);
    // The box answers the key itself: a second press is a No.
    driver.Step(Frames(0.5));
    engine::Button* yes = Answer("Yes");
    ASSERT_NE(yes, nullptr);
    yes->Click();
    // Half a second after Yes the black screen is up but the game has not quit. The other half and
    // one more frame complete the second, and by then the screen is almost fully black.
    driver.Step(Frames(0.5));
    EXPECT_TRUE(gm->myBlackScreen->object().activeSelf());
    EXPECT_EQ(services.links().QuitCalls(), 0);
    driver.Step(Frames(0.5) + 1);
    EXPECT_EQ(services.links().QuitCalls(), 1);
    EXPECT_GT(gm->myBlackScreen->color().a, 0.9f);
}

TEST_F(BackKey, TheExitBoxAnswersAreWordsOfThePlayersLanguageBesideTheMarks) {
    driver.Back();
    driver.Step(Frames(0.5));
    auto label = [this](const char* name) {
        engine::Button* b = Answer(name);
        // A missing button gives a text that matches no label, so the comparison fails with a
        // readable message instead of a null access.
        return b == nullptr ? std::string("(none)")
                            : b->object().GetChild(0)->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(label("Yes"), "\u25CB " + Text(433));
    EXPECT_EQ(label("No"), "\u00D7 " + Text(434));
    EXPECT_EQ(player().Language, 1);  // the fake device speaks English
    // The same labels once more as plain words: the checks above would also pass if the text table
    // held the wrong entries.
    EXPECT_EQ(label("Yes"), "\u25CB Yes");
    EXPECT_EQ(label("No"), "\u00D7 No");
}

TEST_F(BackKey, NoInTheExitBoxKeepsThePlayerInTheGuild) {
    driver.Back();
    driver.Step(Frames(0.5));
    engine::Button* no = Answer("No");
    ASSERT_NE(no, nullptr);
    no->Click();
    // Two seconds are longer than the one second a Yes takes to quit, so a delayed quit would show
    // up in the count.
    driver.Step(Frames(2.0));
    EXPECT_EQ(services.links().QuitCalls(), 0);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_EQ(gm->MenuDepth, 0);
    EXPECT_EQ(OpenBox(), nullptr);
}

}  // namespace
