#include <gtest/gtest.h>

#include "data/EventScriptData.h"
#include "engine/Log.h"
#include "flow/FlowTestScene.h"
#include "widgets/PanelControl.h"

using game::GS;

namespace {

using GameManagerStart = flow_test::MainSceneTest;

TEST_F(GameManagerStart, FirstFrameSharesTheManagerLoadsTheRecordAndEntersTheGuild) {
    StartPersistentObjects();
    StoreOpeningSeen();
    StoreLocal("nGold", "4321");
    BuildScene(false);
    EXPECT_FALSE(game::GameManager::one);
    EXPECT_FALSE(player().initialized);

    driver.Step();
    ASSERT_EQ(game::GameManager::one.get(), gm);
    EXPECT_TRUE(player().initialized);
    EXPECT_EQ(player().Gold, 4321);
    EXPECT_TRUE(gm->initialized);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_TRUE(gm->Panel_Guild->activeSelf());
    EXPECT_TRUE(gm->Panel_Top->activeSelf());
    EXPECT_FALSE(gm->Panel_Logo->activeSelf());
    EXPECT_TRUE(gm->set_Guild->activeSelf());
    EXPECT_FALSE(gm->set_Battle->activeSelf());
    EXPECT_EQ(sound.audio.currentTrack(), 0);
    EXPECT_EQ(gm->nowArea, player().RecentArea);
    EXPECT_EQ(gm->ChangedHero, -1);
    EXPECT_EQ(gm->bossCount, 1);
    EXPECT_FLOAT_EQ(gm->ScreenRatio, 1.0f);
    EXPECT_FALSE(gm->SpeedButtonBack->enabled());
    // The opening was seen: nothing is stored for it.
    EXPECT_FALSE(services.preferences().HasKey("OpeningScene"));
    // The save file is in use: no notice.
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_FALSE(engine::Log::Contains("Progress of this session cannot be saved"));
}

TEST_F(GameManagerStart, BlackCoverClearsOverTheFirstSecond) {
    StartInGuild();
    engine::Image& cover = *gm->myBlackScreen;
    ASSERT_TRUE(cover.object().activeSelf());
    float last = cover.color().a;
    EXPECT_GT(last, 0.9f);
    // Falls every frame until it is hidden, one second of game time after the start.
    for (int frame = 1; frame < Frames(1.0); ++frame) {
        driver.Step();
        ASSERT_TRUE(cover.object().activeSelf()) << "frame " << frame;
        EXPECT_LT(cover.color().a, last) << "frame " << frame;
        last = cover.color().a;
    }
    EXPECT_LT(last, 0.05f);
    driver.Step();
    EXPECT_FALSE(cover.object().activeSelf());
}

TEST_F(GameManagerStart, FirstRunPlaysTheOpeningMarksItSeenAndTheNextRunStartsInTheGuild) {
    StartPersistentObjects();
    BuildScene();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GameState, GS::Event);
    EXPECT_TRUE(gm->Panel_Event->activeSelf());
    EXPECT_FALSE(gm->set_Guild->activeSelf());
    EXPECT_EQ(gm->myEventScene->playing(), 0);
    EXPECT_EQ(services.preferences().GetInt("OpeningScene"), 1);
    ASSERT_FALSE(player().EventOpen.empty());
    EXPECT_TRUE(player().EventOpen[0]);
    EXPECT_EQ(LocalValue("nTutorialOpen_0"), "True");
    // The story player ends the scene by entering the state its script names; skipped, with
    // every wait for the player answered.
    gm->myEventScene->SkipButton();
    const bool ended = driver.StepUntil(
        [this] {
            gm->myEventScene->Tab();
            gm->myEventScene->ClickButton();
            if (gm->myEventScene->keyboard) gm->myEventScene->keyboard->Close();
            return gm->GameState != GS::Event;
        },
        3000);
    EXPECT_TRUE(ended);
    EXPECT_EQ(
        gm->GameState,
        gm->myEventScene->ScriptRoot->GetChild(0)->GetComponent<game::EventScriptData>()->StateAfterPlay);
    EXPECT_TRUE(gm->set_Guild->activeSelf());

    // The next run: a new main scene over the same store.
    for (engine::Object* root : std::vector<engine::Object*>(rt.roots()))
        if (!root->persistent()) rt.Destroy(root);
    driver.Step();
    ASSERT_FALSE(game::GameManager::one);
    BuildScene();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->GameState, GS::Guild);
    EXPECT_EQ(gm->myEventScene->playing(), -1);
}

TEST_F(GameManagerStart, PlayEventDuringAStoryIsDropped) {
    StartInGuild();
    gm->PlayEvent(1);
    EXPECT_EQ(gm->GameState, GS::Event);
    EXPECT_TRUE(gm->Panel_Event->activeSelf());
    EXPECT_EQ(gm->myEventScene->playing(), 1);
    gm->PlayEvent(0);
    EXPECT_EQ(gm->myEventScene->playing(), 1);
}

TEST_F(GameManagerStart, WithoutAProgressRecordTheMainSceneLoadsTheStartScene) {
    bool startSceneBuilt = false;
    rt.RegisterScene(0, "StartScene", [&startSceneBuilt](engine::Runtime&) { startSceneBuilt = true; });
    rt.RegisterScene(game::kMainSceneIndex, std::string(game::kMainSceneName), game::BuildMainScene);
    rt.LoadScene(game::kMainSceneIndex);
    driver.Step(3);
    EXPECT_TRUE(startSceneBuilt);
    EXPECT_EQ(rt.activeScene(), 0);
    EXPECT_TRUE(engine::Log::Contains("Reload Loading Scene"));
    EXPECT_FALSE(game::GameManager::one);
}

TEST_F(GameManagerStart, AManagerWhoseRecordIsLostStopsItsFrames) {
    StartInGuild();
    rt.Destroy(&player().object());
    driver.Step();
    ASSERT_FALSE(game::PlayerData::one);
    gm->MustSave = 1;
    driver.Step(2);
    EXPECT_EQ(gm->MustSave, 1);
    // The status texts and sounds read the record: without it they change nothing.
    gm->myGuildMenu->Gold->SetText("unchanged");
    gm->UpdatePlayerIssue();
    EXPECT_EQ(gm->myGuildMenu->Gold->text(), "unchanged");
    sound.audio.Clear();
    gm->PlaySound(4);
    EXPECT_EQ(sound.audio.Count(engine::RecordingAudio::Call::Kind::PlayClip), 0u);
}

// A save store kept in memory (its folder cannot be written) is announced in the first frame.
TEST_F(GameManagerStart, ProgressThatCannotBeSavedIsToldInTheFirstFrame) {
    services.saves().KeepInMemory();
    StartPersistentObjects();
    StoreOpeningSeen();
    engine::Log::Clear();
    BuildScene();
    game::MessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(engine::Log::Contains("Progress of this session cannot be saved"));
    EXPECT_EQ(box->TitleText->text(), Text(413));
    EXPECT_FALSE(Text(414).empty());
    EXPECT_EQ(box->TextMessage->GetChild(0)->GetComponent<engine::Text>()->text(), Text(414));
    EXPECT_TRUE(box->OKButtonSet->activeSelf());
    // The game goes on under the box, and later frames open no other box.
    EXPECT_EQ(gm->GameState, GS::Guild);
    driver.Step(5);
    EXPECT_EQ(OpenBox(), box);
}

// A save file that could not be read was moved aside: the first run after it tells the player,
// over the opening that plays again, where the old file was kept; the next run says nothing more.
TEST_F(GameManagerStart, AnUnreadableSaveIsToldOnceWithWhereItsCopyIs) {
    const std::string copy = "/profile/save.db.broken-20270103T101500Z";
    services.saves().MoveAsideAt(copy);
    StartPersistentObjects();
    BuildScene();
    ASSERT_NE(gm, nullptr);
    game::MessageBox* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(gm->GameState, GS::Event);  // the opening plays under the box
    EXPECT_FALSE(Text(450).empty());
    EXPECT_EQ(box->TitleText->text(), Text(450));
    const std::string body = box->TextMessage->GetChild(0)->GetComponent<engine::Text>()->text();
    EXPECT_NE(body.find(copy), std::string::npos) << body;
    EXPECT_EQ(body, game::StringStore_Google::one->SetStr(451, copy));
    EXPECT_TRUE(box->OKButtonSet->activeSelf());
    // The file is in use again: no word of being kept in memory.
    EXPECT_FALSE(engine::Log::Contains("Progress of this session cannot be saved"));

    // The next main scene over the same store opens no box.
    for (engine::Object* root : std::vector<engine::Object*>(rt.roots()))
        if (!root->persistent()) rt.Destroy(root);
    driver.Step();
    BuildScene();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(OpenBox(), nullptr);
}

}  // namespace
