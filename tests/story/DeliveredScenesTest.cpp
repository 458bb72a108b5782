#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/ContentFile.h"
#include "engine/Log.h"
#include "screens/MissionMenu.h"
#include "screens/SmiteMenu.h"
#include "story/StoryTestScene.h"

using game::GS;

namespace {

class DeliveredScenes : public story_test::StoryTest {
protected:
    void SetUp() override {
        StartInGuild();
        player().myName = "Tester";
        // The start's black cover has cleared.
        driver.Step(Frames(1.0));
    }

    // The story player's complaints in the log since the last look; the recruitment that is not
    // built yet is not one.
    std::vector<std::string> Complaints() {
        std::vector<std::string> found;
        for (const engine::LogLine& line : engine::Log::Recent()) {
            if (line.level >= engine::LogLevel::Warning && line.text.rfind("Story:", 0) == 0 &&
                line.text.find("would join") == std::string::npos)
                found.push_back(line.text);
        }
        engine::Log::Clear();
        return found;
    }

    // Plays scene n through the game flow, skipped, to its end; false when it did not end.
    bool PlayToEnd(int n) {
        gm->PlayEvent(n);
        story().SkipButton();
        return driver.StepUntil([&] { return AnswerScene(); }, Frames(120.0));
    }

    // Presses OK when it shows and answers the name entry; true once the scene has ended.
    bool AnswerScene() {
        if (story().OKButton->activeSelf()) story().ClickButton();
        if (story().keyboard) {
            story().keyboard->SetText("Tester");
            story().keyboard->Close();
        }
        return gm->GameState != GS::Event;
    }
};

// Each delivered scene, skipped, with the OK button pressed and the name answered when asked,
// reaches its end and enters its own state, and the player finds nothing in it out of range.
TEST_F(DeliveredScenes, EverySceneEndsInItsStateWithNothingSkipped) {
    ASSERT_EQ(static_cast<int>(story().ScriptRoot->childCount()), game::ContentFile::kSceneCount);
    for (int n = 0; n < game::ContentFile::kSceneCount; ++n) {
        SCOPED_TRACE("scene " + std::to_string(n));
        ASSERT_GT(scene(n).LineCount(), 0);
        const GS after = scene(n).StateAfterPlay;
        EXPECT_NE(after, GS::Event);
        engine::Log::Clear();
        gm->PlayEvent(n);
        story().SkipButton();
        std::vector<std::string> complaints;
        const bool ended = driver.StepUntil(
            [&] {
                for (std::string& c : Complaints())
                    complaints.push_back(std::move(c));
                return AnswerScene();
            },
            Frames(120.0));
        EXPECT_TRUE(ended);
        EXPECT_EQ(gm->GameState, after);
        EXPECT_TRUE(complaints.empty()) << complaints.front();
        EXPECT_FALSE(gm->WhiteScreen->object().activeSelf());
        // Back to the guild for the next one, whatever this one entered.
        gm->GameState = GS::Guild;
        gm->UpdateUIPanel();
        gm->StaffRoll->SetActive(false);
        driver.Step();
    }
}

// A scene that ends on the smite screen or on the campaign screen shows it as filled as its own
// button does: the smite prices and descriptions, the party strip of the campaign screen.
TEST_F(DeliveredScenes, TheScreenASceneEndsOnShowsFilled) {
    game::SmiteMenu& smite = *gm->SmiteUpgradeMenu;
    game::MissionMenu& missions = *gm->myMissionMenu;
    const auto smiteTexts = [&smite] {
        std::vector<std::string> texts;
        for (const auto* t : {&smite.SmiteUpgradePrice1, &smite.SmiteUpgradePrice2, &smite.SmiteUpgradePrice3,
                              &smite.SmiteUpgradeDesc1, &smite.SmiteUpgradeDesc2, &smite.SmiteUpgradeDesc3})
            texts.push_back((*t)->text());
        return texts;
    };
    const auto missionTexts = [&missions] {
        std::vector<std::string> texts;
        for (const auto& name : missions.PartyName)
            texts.push_back(name->text());
        return texts;
    };
    struct Case {
        GS state;
        std::function<std::vector<std::string>()> read;
        std::function<void()> button;
    };
    const Case cases[] = {{GS::Smite, smiteTexts, [this] { gm->OnSmiteUpgadeButton(); }},
                          {GS::Mission, missionTexts, [this] { gm->OnMissionButton(); }}};
    for (const Case& c : cases) {
        int n = 0;
        while (n < game::ContentFile::kSceneCount && scene(n).StateAfterPlay != c.state)
            ++n;
        ASSERT_LT(n, game::ContentFile::kSceneCount)
            << "no scene ends in state " << static_cast<int>(c.state);
        SCOPED_TRACE("scene " + std::to_string(n));
        ASSERT_TRUE(PlayToEnd(n));
        ASSERT_EQ(gm->GameState, c.state);
        driver.Step(Frames(1.0));
        const std::vector<std::string> afterScene = c.read();
        EXPECT_FALSE(afterScene.front().empty());
        // The same screen opened from the guild with its button.
        gm->OnGuildButton();
        driver.Step(Frames(1.0));
        c.button();
        driver.Step(Frames(1.0));
        EXPECT_EQ(afterScene, c.read());
        gm->OnGuildButton();
        driver.Step(Frames(1.0));
    }
}

}  // namespace
