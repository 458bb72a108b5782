#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "battle/BattleStartUI.h"
#include "battle/BossUI.h"
#include "battle/BuffUI.h"
#include "battle/Character.h"
#include "battle/ResultMessage.h"
#include "battle/SkillButtons.h"
#include "battle/StoryUnlockRules.h"
#include "data/AchieveName.h"
#include "data/AchievementData.h"
#include "data/StageManager.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/Contrast.h"
#include "engine/ui/DrawSystem.h"
#include "flow/FlowTestScene.h"
#include "guild/PartyUIBox.h"
#include "scenes/MainScene.h"
#include "screens/MissionItem.h"
#include "screens/MissionMenu.h"
#include "services/JsonRows.h"
#include "support/RecordingPainter.h"

namespace {

using game::GS;

// No story seen, area 0 open, every level and affection at its start: no story rule holds yet.
void ResetStoryRecord(game::PlayerData& p) {
    p.EventOpen.assign(22, false);
    p.AreaOpen = 1;
    p.nowSmite = 3;
    p.SumLevel = 0;
    p.MaxLevelOfAll = 0;
    std::fill(p.AllGuildLevel.begin(), p.AllGuildLevel.end(), 1);
    std::fill(p.AllGuildFaction.begin(), p.AllGuildFaction.end(), 0);
    std::fill(p.StageLimit.begin(), p.StageLimit.end(), 0);
}

// The delivered main scene in the guild, with four party boxes (the guild master alone unless
// rows are given) and a battle started from it.
class BattleRoadTest : public flow_test::MainSceneTest {
protected:
    // Area 0 starts unbeaten in each test: with a stage limit of 0, a win of stage 0 counts as the
    // first one and pays in full.
    void SetUp() override {
        StartInGuild();
        game::GuildMenu& hall = *gm->myGuildMenu;
        ASSERT_EQ(hall.Party.size(), 4u);
        driver.Step();
        player().RecentStage[0] = 0;
        player().StageLimit[0] = 0;
    }

    // A campaign battle of area 0, stage `stage`, through the battle button; the fighters released.
    void StartCampaign(int stage) {
        // The helpers return void because a fatal gtest assertion needs a void function. Such a
        // failure leaves the helper alone; the calling test goes on with its next line.
        gm->nowArea = 0;
        gm->nowStage = stage;
        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(stage);
        gm->OnBattleButton();
        // With nobody in boxes 1 to 3 the guild master is asked first.
        ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && !OpenBox()->answered(); }, 200));
        driver.Step(Frames(0.5));
        // Button 1 accepts the question and button 0, used by CloseBoxes, turns a box away.
        OpenBox()->GetButton(1);
        // The battle is entered in two steps: the game state changes first, and the fighters are
        // released later. Tests that need a moving fight must wait for the second.
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(1.5)));
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(3.0)));
    }

    // Every enemy falls to the party fighter in slot `hitter` (-1: to nobody).
    void KillEnemies(int hitter) {
        // Slots without a living enemy are skipped. The last fall decides the battle at once, so
        // isBattleEnded is already true when this returns, while the reward is still to come.
        for (const engine::Ref<game::Character>& enemy : gm->BossMob) {
            if (enemy && enemy->isValid()) enemy->Die(hitter);
        }
    }

    // The leave button's text shows how the battle stands: 51 while it runs, 52 after a paid win,
    // 53 after a loss and 54 after the guild master's fall.
    std::string LeaveLabel() const { return gm->SkillButton[0]->myLabel->text(); }

    // Nothing of the battle is left and nothing of it runs on.
    void ExpectCleanGuild() {
        // These checks don't stop at the first failure, so one run reports everything that was
        // left behind.
        EXPECT_EQ(gm->GameState, GS::Guild);
        EXPECT_EQ(gm->BattleFieldParent->transform().childCount(), 0u);
        EXPECT_EQ(gm->BattleUIParent->transform().childCount(), 0u);
        for (const auto& f : gm->Party)
            EXPECT_FALSE(f);
        for (const auto& f : gm->BossMob)
            EXPECT_FALSE(f);
        EXPECT_FALSE(gm->myBattleStart->object().activeSelf());
        // A win slows time to 0.5, so leaving in the middle of that has to bring it back to 1.
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_FALSE(gm->isLeaving);
        EXPECT_EQ(gm->pendingOutcome, 0);
    }

    // Stages count from 0, so a table of 32 stages has 31 as its last.
    int LastStage() const { return gm->Stages->AreaTable(0)->StageDataTotal() - 1; }
    int StageGold(int stage) const { return gm->Stages->AreaTable(0)->Stage(stage)->Gold; }
};

TEST_F(BattleRoadTest, ACampaignWinPaysOnceSavesTheStageAndGoesHome) {
    const int gold = player().Gold;
    const int tokens = player().CharacterToken;
    StartCampaign(0);
    EXPECT_EQ(LeaveLabel(), Text(51));
    EXPECT_NE(gm->Party[0], nullptr);
    EXPECT_TRUE(gm->Party[0]->isValid());
    KillEnemies(0);
    EXPECT_TRUE(gm->isBattleEnded);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    SettleOutcome();
    EXPECT_TRUE(gm->GotSuccess);
    EXPECT_EQ(LeaveLabel(), Text(52));
    // First win of the stage: full gold, and the next stage opens.
    EXPECT_GE(player().Gold - gold, StageGold(0) + 1);  // plus one kill times 1 to 9
    EXPECT_LE(player().Gold - gold, StageGold(0) + 9);
    EXPECT_EQ(player().RecentStage[0], 1);
    EXPECT_EQ(player().StageLimit[0], 1);
    EXPECT_EQ(player().CharacterToken, tokens + 1);
    ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr; }, 100));
    CloseBoxes();
    const int paid = player().Gold;
    LeaveBattle();
    ExpectCleanGuild();
    EXPECT_EQ(player().Gold, paid);
}

// The outcome's payment and gains reach the save file as one batch: a commit that fails (as a
// power cut would) keeps none of them, and the record's next save stores them all.
TEST_F(BattleRoadTest, AnOutcomesSavesLandWholeOrNotAtAll) {
    StartCampaign(0);
    const std::optional<std::string> gold = LocalValue("nGold");
    const std::optional<std::string> hero = LocalValue("nClassLv_0");
    ASSERT_TRUE(gold.has_value());
    ASSERT_TRUE(hero.has_value());
    KillEnemies(0);
    services.saves().FailNextCommit();
    SettleOutcome();
    ASSERT_TRUE(gm->GotSuccess);
    EXPECT_NE(std::to_string(player().Gold), *gold);
    EXPECT_EQ(LocalValue("nGold"), gold);
    EXPECT_EQ(LocalValue("nClassLv_0"), hero);
    player().SavePlayer();
    EXPECT_EQ(LocalValue("nGold"), std::to_string(player().Gold));
    EXPECT_NE(LocalValue("nClassLv_0"), hero);
}

TEST_F(BattleRoadTest, ALossPaysTheFailureRewardAndOpensNothing) {
    const int gold = player().Gold;
    StartCampaign(1);
    KillEnemies(-1);
    SettleOutcome();
    EXPECT_FALSE(gm->GotSuccess);
    EXPECT_EQ(gm->FailCounter, 1);
    EXPECT_EQ(player().Gold, gold + StageGold(1) / 4);
    EXPECT_EQ(LeaveLabel(), Text(53));
    EXPECT_EQ(player().RecentStage[0], 0);
    CloseBoxes();
    LeaveBattle();
    ExpectCleanGuild();
}

TEST_F(BattleRoadTest, AGameOverEndsOncePaysNothingAndGoesHome) {
    const int gold = player().Gold;
    StartCampaign(0);
    gm->Party[0]->Die(0);
    EXPECT_TRUE(gm->isBattleEnded);
    EXPECT_EQ(LeaveLabel(), Text(54));
    driver.Step(Frames(1.0));
    EXPECT_EQ(player().Gold, gold);
    LeaveBattle();
    ExpectCleanGuild();
    EXPECT_EQ(gm->FailCounter, 0);
}

// Each outcome cuts the battle's sounds still ringing (blows, the fall) before its banner pops in
// with its own sound, which plays on.
TEST_F(BattleRoadTest, EveryOutcomeStopsTheBattlesSoundsBeforeItsBanner) {
    using Kind = engine::RecordingAudio::Call::Kind;
    enum class End { Success, Failure, GameOver };
    for (End end : {End::Success, End::Failure, End::GameOver}) {
        SCOPED_TRACE(static_cast<int>(end));
        StartCampaign(0);
        sound.audio.Clear();
        if (end == End::GameOver)
            gm->Party[0]->Die(0);
        else
            KillEnemies(end == End::Success ? 0 : -1);
        // A won or lost stage stops them at the end of its slow motion, not at the last blow.
        if (end != End::GameOver) {
            EXPECT_EQ(sound.audio.Count(Kind::StopClips), 0u);
        }
        SettleOutcome();
        driver.Step();
        const std::vector<engine::RecordingAudio::Call>& calls = sound.audio.calls();
        const auto stop =
            std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.kind == Kind::StopClips; });
        ASSERT_NE(stop, calls.end());
        EXPECT_EQ(sound.audio.Count(Kind::StopClips), 1u);
        const int banner = gm->myResultMessage->Sounds[static_cast<std::size_t>(end)];
        EXPECT_NE(
            std::find_if(stop, calls.end(),
                         [banner](const auto& c) { return c.kind == Kind::PlayClip && c.number == banner; }),
            calls.end())
            << "the banner's sound " << banner << " follows the stop";
        CloseBoxes();
        LeaveBattle();
        CloseBoxes();
    }
}

TEST_F(BattleRoadTest, ASecondBattleButtonDuringTheFadeStartsNothing) {
    gm->nowArea = 0;
    gm->nowStage = 0;
    // Starts the battle without going through the guild master's question, so the second call can
    // come a few frames later.
    gm->OnBattleButtonOK();
    driver.Step(5);
    gm->OnBattleButtonOK();
    gm->OnPatrolButton();
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(1.5)));
    driver.Step(Frames(1.5));
    // The count is exact, so a second set of objects from the repeated start would show up here.
    EXPECT_EQ(gm->BattleFieldParent->transform().childCount(), 8u);
    // The patrol button, pressed during the fade, must not turn the campaign battle into a special
    // mission.
    EXPECT_EQ(gm->SpecialType, -1);
}

// Leaving in each phase ends the battle once, leaves nothing behind, and a win decided before
// leaving is paid exactly once.
TEST_F(BattleRoadTest, LeavingInEveryPhaseEndsOnce) {
    enum class Phase { BeforeRelease, Fight, SlowMotion, FadeOut };
    for (Phase phase : {Phase::BeforeRelease, Phase::Fight, Phase::SlowMotion, Phase::FadeOut}) {
        SCOPED_TRACE(static_cast<int>(phase));
        player().RecentStage[0] = 0;
        player().StageLimit[0] = 0;
        const int gold = player().Gold;
        gm->nowArea = 0;
        gm->nowStage = 0;
        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(0);
        gm->OnBattleButtonOK();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(1.5)));
        if (phase != Phase::BeforeRelease) {
            ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(3.0)));
        }
        if (phase == Phase::SlowMotion || phase == Phase::FadeOut) KillEnemies(0);
        sound.audio.Clear();
        gm->RestartOK();
        if (phase == Phase::FadeOut) {
            driver.Step(3);
            gm->RestartOK();
            gm->Restart();
        }
        // Left before the banner released the fighters, they are never released afterwards.
        bool released = false;
        const auto watch = [&] {
            released = released || gm->isBattleStarted;
            return gm->GameState == GS::Guild;
        };
        ASSERT_TRUE(driver.StepUntil(watch, Frames(2.0)));
        for (int frame = 0; frame < Frames(3.0); ++frame) {
            driver.Step();
            watch();
        }
        ExpectCleanGuild();
        EXPECT_FALSE(released && phase == Phase::BeforeRelease);
        // No battle music starts after the battle was left.
        for (const auto& call : sound.audio.calls()) {
            if (call.kind == engine::RecordingAudio::Call::Kind::PlayMusic) {
                EXPECT_NE(call.number, 2);
            }
        }
        const bool won = phase == Phase::SlowMotion || phase == Phase::FadeOut;
        EXPECT_EQ(player().RecentStage[0], won ? 1 : 0);
        if (won) {
            EXPECT_GE(player().Gold - gold, StageGold(0) + 1);
            EXPECT_LE(player().Gold - gold, StageGold(0) + 9);
        } else {
            EXPECT_EQ(player().Gold, gold);
        }
        CloseBoxes();
    }
}

TEST_F(BattleRoadTest, TheBattleScreenShowsGaugesBarsAndBuffs) {
    // A shop buff with 75 minutes left.
    player().BuffTime[2] = engine::Clock::Now().AddMinutes(75.0);
    StartCampaign(0);
    driver.Step();
    // The leave button has no gauge; then the two skills and the smite.
    const int numbers[] = {-1, 0, 1, 2};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(gm->SkillButton[static_cast<std::size_t>(n)]->myNumber, numbers[n]) << "button " << n;
    // Takes the lowest of the four corners, so the result doesn't depend on the order in which the
    // quad lists them.
    const auto bottom = [](const engine::Quad& q) {
        return std::min({q.p[0].y, q.p[1].y, q.p[2].y, q.p[3].y});
    };
    for (std::size_t n = 1; n < 4; ++n) {
        const game::SkillButtons& button = *gm->SkillButton[n];
        SCOPED_TRACE(button.object().name());
        // The gauge shows and grows from the button's bottom edge.
        EXPECT_GT(button.myGuage->color().a, 0.0f);
        const engine::Image& face = *button.object().GetComponent<engine::Image>();
        EXPECT_NEAR(bottom(button.myGuage->ScreenQuad()), bottom(face.ScreenQuad()), 0.5f);
    }

    // A tap on the lone enemy's bar makes it the main target; a second tap clears it.
    engine::Object& big = *gm->myBossUI->bigBossHPUI;
    ASSERT_TRUE(big.activeInHierarchy());
    const engine::Quad bar = big.GetComponent<engine::Image>()->ScreenQuad();
    // Corners 0 and 2 lie opposite each other, so their midpoint is the middle of the bar.
    const engine::Vec2 centre = (bar.p[0] + bar.p[2]) * 0.5f;
    gm->mainTarget = -1;
    // Once the fade from black is over.
    ASSERT_TRUE(driver.StepUntil(
        [&] {
            // While the fade covers the screen, the topmost graphic at this point is not the bar
            // and a tap would miss it.
            const engine::Graphic* top = engine::EventSystem::Raycast(centre);
            return top != nullptr && &top->object() == &big;
        },
        Frames(3.0)));
    driver.Tap(centre);
    // The first enemy is target number 10, and -1 stands for no target.
    EXPECT_EQ(gm->mainTarget, 10);
    driver.Tap(centre);
    EXPECT_EQ(gm->mainTarget, -1);

    // The running buff's icon shows its minutes; the others are hidden.
    const game::BuffUI* buffs = rt.FindObjectOfType<game::BuffUI>();
    ASSERT_NE(buffs, nullptr);
    ASSERT_EQ(buffs->BuffIcons.size(), player().BuffTime.size());
    for (std::size_t i = 0; i < buffs->BuffIcons.size(); ++i)
        EXPECT_EQ(buffs->BuffIcons[i]->object().activeInHierarchy(), i == 2) << "buff " << i;
    // 75 minutes are 1 hour and 15 minutes, and the text shows the minutes part without the hour.
    EXPECT_EQ(buffs->Countdown[2]->text(), "15");
}

// Each battle button's label and mana line, in each state a battle takes them through (ready at
// the start, charging after a cast, unusable once the battle is over), reads on what lies under
// it: the gauge where the gauge reaches, else the button's face, at its darkest and its lightest.
// Every label is drawn in one size, that of the leave button.
TEST_F(BattleRoadTest, EveryBattleButtonLabelReadsInEveryState) {
    testing_support::RecordingPainter painter;
    engine::DrawSystem draw{rt, painter};
    StartCampaign(0);
    const auto check = [this](const char* state) {
        SCOPED_TRACE(state);
        driver.Step();
        const int size = gm->SkillButton[0]->myLabel->shownFontSize();
        EXPECT_GE(size, 32);
        for (std::size_t n = 0; n < 4; ++n) {
            const game::SkillButtons& button = *gm->SkillButton[n];
            SCOPED_TRACE(button.object().name());
            const engine::Quad face = button.object().GetComponent<engine::Image>()->ScreenQuad();
            const float faceBottom = std::min(face.p[0].y, face.p[3].y);
            const float faceHeight = std::fabs(face.p[3].y - face.p[0].y);
            const float fill = button.myNumber < 0 ? 0.0f : button.myGuage->transform().localScale().y;
            for (const engine::Text* label : {button.myLabel.get(), button.myMana.get()}) {
                if (label == nullptr || label->text().empty()) continue;
                SCOPED_TRACE(label->text());
                if (label == button.myLabel.get()) {
                    EXPECT_EQ(label->shownFontSize(), size);
                }
                const engine::Quad q = label->ScreenQuad();
                const float middle = (q.p[0].y + q.p[3].y) / 2.0f;
                const bool onGauge = button.myGuage->enabled() && faceBottom + fill * faceHeight >= middle;
                for (const engine::Color face_ : {game::kButtonFaceDark, game::kButtonFaceLight}) {
                    const engine::Color below =
                        onGauge ? engine::Contrast::Over(button.myGuage->color(), face_) : face_;
                    const engine::Color ink = engine::Contrast::Over(label->color(), below);
                    EXPECT_GE(engine::Contrast::Ratio(ink, below), engine::Contrast::kReadable);
                }
            }
        }
    };
    check("ready");
    // The first skill and the smite are fired; their gauges start again from empty.
    gm->OnSkillButton(1);
    gm->OnSkillButton(3);
    const auto fill = [this](std::size_t n) {
        return gm->SkillButton[n]->myGuage->transform().localScale().y;
    };
    ASSERT_TRUE(driver.StepUntil([&] { return fill(1) < 1.0f && fill(3) < 1.0f; }, Frames(10.0)));
    check("charging");
    KillEnemies(0);
    SettleOutcome();
    check("battle over");
}

TEST_F(BattleRoadTest, RewardsByMissionType) {
    struct Case {
        int type;
        int gold;    // paid with no kills, G = 100
        int tokens;  // added draw tokens
        int smite;   // added smite points
        int label;   // the leave button's text
    };
    // Type 5 is missing because its reward is a random buff, which has its own test below. The
    // label changes to 52 just for the types that pay gold; the others keep 51. With G = 100, type
    // 7 pays 80 and type 8 pays 600.
    const std::vector<Case> cases{
        {0, 100, 1, 0, 52}, {1, 100, 1, 0, 52}, {2, 0, 3, 0, 51},  {3, 0, 0, 0, 51},
        {4, 0, 0, 1, 51},   {6, 0, 0, 0, 51},   {7, 80, 0, 0, 52}, {8, 600, 0, 0, 52},
    };
    game::StageSet stage;
    stage.Gold = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        gm->SpecialType = c.type;
        gm->nowArea = -1;
        gm->isSpecialMode = true;
        gm->currentStageData = std::make_shared<const game::StageSet>(stage);
        // A case that pays gold leaves 52 on the button, so the text is put back before each case;
        // otherwise a later 51 would fail.
        gm->SkillButton[0]->SetLabelText(Text(51), {});
        player().nowSmite = 0;
        const int gold = player().Gold;
        const int tokens = player().CharacterToken;
        gm->Success();
        EXPECT_EQ(player().Gold - gold, c.gold);
        EXPECT_EQ(player().CharacterToken - tokens, c.tokens);
        EXPECT_EQ(player().nowSmite, c.smite);
        EXPECT_EQ(LeaveLabel(), Text(c.label));
    }
}

// A won Thursday mission adds 5 minutes to the time a random buff 0 to 3 still had, stores it and
// announces it with the minutes component of its new time left; nothing else is paid.
TEST_F(BattleRoadTest, AThursdayWinExtendsABuffAndAnnouncesIt) {
    // Read once, so the expected times in all rounds are exact offsets from the same moment.
    const engine::DateTime now = engine::Clock::Now();
    // Left before the win: expired yesterday, 70 minutes, 7 minutes 30 seconds, never bought.
    const std::vector<double> leftMinutes{-24.0 * 60.0, 70.0, 7.5, 0.0};
    // The minutes component announced after 5 more: 5, 15 (75 minutes), 12, 5.
    const std::vector<int> announced{5, 15, 12, 5};
    game::StageSet stage;
    stage.Gold = 100;
    std::vector<bool> granted(4, false);
    // The buff is drawn at random. If the four are equally likely, the chance that a given one is
    // missed in 24 rounds is 0.75 to the power of 24, about 0.001.
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        for (std::size_t k = 0; k < 4; ++k)
            player().BuffTime[k] = k == 3 ? engine::DateTime::MinValue() : now.AddMinutes(leftMinutes[k]);
        // Buffs 4 and 5 are outside the draw; a time of their own makes a wrong grant visible.
        const engine::DateTime untouched = now.AddMinutes(3.0);
        player().BuffTime[4] = player().BuffTime[5] = untouched;
        gm->SpecialType = 5;
        gm->nowArea = -1;
        gm->isSpecialMode = true;
        gm->currentStageData = std::make_shared<const game::StageSet>(stage);
        gm->SkillButton[0]->SetLabelText(Text(51), {});
        const int gold = player().Gold;
        gm->Success();
        driver.Step();
        // Success doesn't tell which buff it drew, so the test finds it by comparing each time
        // with the value set at the start of the round.
        std::vector<int> changed;
        for (int k = 0; k < 4; ++k)
            if (player().BuffTime[static_cast<std::size_t>(k)] !=
                (k == 3 ? engine::DateTime::MinValue()
                        : now.AddMinutes(leftMinutes[static_cast<std::size_t>(k)])))
                changed.push_back(k);
        // Has to be fatal, because the next line reads the first element.
        ASSERT_EQ(changed.size(), 1u);
        const int b = changed[0];
        granted[static_cast<std::size_t>(b)] = true;
        // Time that has run out counts as 0 and not as a debt: a day past gives 0 + 5 = 5 minutes,
        // while 7.5 left gives 12.5, announced as 12.
        const double expected = std::max(leftMinutes[static_cast<std::size_t>(b)], 0.0) + 5.0;
        EXPECT_EQ(player().BuffTime[static_cast<std::size_t>(b)], now.AddMinutes(expected));
        EXPECT_EQ(player().BuffTime[4], untouched);
        EXPECT_EQ(player().BuffTime[5], untouched);
        EXPECT_TRUE(LocalValue("nBuffTime_" + std::to_string(b)).has_value());
        EXPECT_EQ(player().Gold, gold);
        EXPECT_EQ(LeaveLabel(), Text(51));
        // The buff's announcement is the one box.
        ASSERT_NE(OpenBox(), nullptr);
        EXPECT_EQ(OpenBox()->TitleText->text(), Text(237));
        // The announcement for buff b is text 220 + 2b, so buff 2 uses text 224.
        const std::string line = game::StringStore_Google::one->SetStr(
            220 + 2 * b, std::to_string(announced[static_cast<std::size_t>(b)]));
        bool found = false;
        for (engine::Text* t : OpenBox()->object().GetComponentsInChildren<engine::Text>(true))
            found = found || t->text() == line;
        EXPECT_TRUE(found) << line;
        CloseBoxes();
        // One box closed and none behind it: the win announces nothing else.
        EXPECT_EQ(OpenBox(), nullptr);
    }
    // Every buff of the four can be drawn.
    EXPECT_EQ(granted, (std::vector<bool>{true, true, true, true}));
}

// The special-mission button fights the mission type of the row chosen on its screen: an event
// row's position, the weekday row's day.
TEST_F(BattleRoadTest, ASpecialMissionFightsTheChosenRowsType) {
    struct Case {
        int row;
        int day;  // of March 2027; the 1st is a Monday
        int type;
    };
    // Rows 0 and 1 give their own position as type. Row 2 gives 2 plus the days since Monday:
    // Thursday the 4th is 2 + 3 = 5, Sunday the 7th is 2 + 6 = 8.
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{2, 4, 5}, Case{2, 7, 8}, Case{2, 1, 2}}) {
        SCOPED_TRACE(c.row * 100 + c.day);
        // The date has to be set before the screen opens and the row is chosen, since the weekday
        // row's type depends on it.
        driver.clock().Set(*engine::DateTime::FromParts(2027, 3, c.day, 12));
        gm->OnSpecialMissionButton();
        driver.Step(Frames(1.0));
        ASSERT_EQ(gm->GameState, GS::SpecialMission);
        game::MissionMenu& screen = *gm->mySpecialMissionMenu;
        screen.Missions[static_cast<std::size_t>(c.row)]->Tab();
        ASSERT_EQ(gm->nowSpecialArea, c.row);
        gm->OnPatrolButton();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(1.5)));
        EXPECT_EQ(gm->SpecialType, c.type);
        EXPECT_EQ(gm->nowArea, -1);
        EXPECT_TRUE(gm->isSpecialMode);
        const game::StageData* table = gm->Stages->EventAreaTable(c.type);
        ASSERT_NE(table, nullptr);
        // Compares pointers: the battle must use the table's own stage entry, not one with equal
        // values.
        EXPECT_EQ(gm->currentStageData, table->Stage(gm->nowStage));
        gm->RestartOK();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(3.0)));
        driver.Step(Frames(1.0));
        CloseBoxes();
    }
}

TEST_F(BattleRoadTest, AReplayedStagePaysHalfWithoutTheNewStageLine) {
    player().RecentStage[0] = 0;
    // A first win of stage 0 raises the limit to 1, so a limit of 2 marks stage 0 as beaten
    // before.
    player().StageLimit[0] = 2;
    gm->SpecialType = -1;
    gm->nowArea = 0;
    gm->isSpecialMode = false;
    gm->currentStageData = gm->Stages->AreaTable(0)->Stage(0);
    const int gold = player().Gold;
    gm->Success();
    // Half in whole coins, so an odd amount loses its last half.
    EXPECT_EQ(player().Gold - gold, StageGold(0) / 2);
    // The most recent stage still moves on to 1, while the higher limit must not be pulled down to
    // it.
    EXPECT_EQ(player().RecentStage[0], 1);
    EXPECT_EQ(player().StageLimit[0], 2);
}

TEST_F(BattleRoadTest, FiveFailuresInARowReportTheAchievementAndASuccessResets) {
    const std::string id = game::AchievementData::AchieveCode(
        static_cast<int>(game::AchieveName::achievementFailed5LasthitInARaw));
    ASSERT_FALSE(id.empty());
    const auto reports = [&] {
        return std::count_if(services.gameServices().ProgressReports().begin(),
                             services.gameServices().ProgressReports().end(),
                             [&](const auto& r) { return r.achievementId == id && r.percent == 100.0; });
    };
    gm->SpecialType = 2;  // a weekday mission pays nothing for a failure
    const int gold = player().Gold;
    // Reported at the fifth failure in a row and again at every further one.
    for (int i = 1; i <= 6; ++i) {
        gm->Failed();
        EXPECT_EQ(reports(), std::max(0, i - 4)) << "failure " << i;
    }
    EXPECT_EQ(gm->FailCounter, 6);
    EXPECT_EQ(player().Gold, gold);
    // A game over leaves the count as it is.
    gm->isBattleEnded = false;
    gm->GameOver();
    EXPECT_EQ(gm->FailCounter, 6);
    gm->Success();
    EXPECT_EQ(gm->FailCounter, 0);
    // After a success the count starts again: four more failures report nothing.
    for (int i = 0; i < 4; ++i)
        gm->Failed();
    EXPECT_EQ(reports(), 2);
    gm->Failed();
    EXPECT_EQ(reports(), 3);
}

// The level roll works from the results kept at the outcome, also after the fighters are gone.
TEST_F(BattleRoadTest, TheLevelRollReadsTheKeptResults) {
    player().AllGuildLevel[3] = 5;
    player().MaxLevel = 200;
    gm->BattleResults = {};
    // Slot 0 is the guild master and slot 1 holds member 3, whose level is watched. No fighters
    // exist in this test, so these entries are what the roll has to work from.
    gm->BattleResults[0] = {true, 0, 40, 0, false};
    // J = 30 (gap cap) + 40 (last hit) + 10 x 3 + 0 - 5 = 95 and at least the seed 20: at 95 the
    // roll misses only above 95.
    gm->BattleResults[1] = {true, 3, 5, 3, true};
    gm->ResultStageLevel = 0;
    int gained = 0;
    // A roll at 95 can still miss, so the test asks for 15 raises out of 20. It counts rolls that
    // raised the level, not the levels gained, which may be up to 2 for one roll.
    for (int i = 0; i < 20; ++i) {
        const int before = player().AllGuildLevel[3];
        gm->GetPartyLevel(20);
        gained += player().AllGuildLevel[3] > before ? 1 : 0;
        EXPECT_LE(player().AllGuildLevel[3] - before, 2);
    }
    EXPECT_GE(gained, 15);
    player().AllGuildLevel[3] = 200;
    gm->GetPartyLevel(20);
    EXPECT_EQ(player().AllGuildLevel[3], 200);  // at the cap it stays
}

TEST_F(BattleRoadTest, StoryUnlockRules) {
    struct Case {
        const char* name;
        int area;
        int stage;
        void (*prepare)(game::PlayerData&);
        int event;
        int areaOpen;
    };
    const auto none = [](game::PlayerData&) {};
    const std::vector<Case> cases{
        {"area 0's last stage closes the area", 0, LastStage(), none, 7, LastStage() > 30 ? 2 : 1},
        {"the closing event again when seen", 0, LastStage(),
         [](game::PlayerData& p) { p.EventOpen[7] = true; }, 7, LastStage() > 30 ? 2 : 1},
        {"level of member 0 above 20", 0, 0, [](game::PlayerData& p) { p.AllGuildLevel[0] = 21; }, 11, 1},
        {"smite points at most 1", 0, 0, [](game::PlayerData& p) { p.nowSmite = 1; }, 2, 1},
        {"a seen event waits for the next rule", 0, 0,
         [](game::PlayerData& p) {
             p.nowSmite = 1;
             p.EventOpen[2] = true;
             p.SumLevel = 10;
         },
         1, 1},
        {"first free rule wins", 0, 0,
         [](game::PlayerData& p) {
             p.AllGuildFaction[1] = 501;
             p.nowSmite = 0;
         },
         12, 1},
        {"nothing holds", 1, 0, none, -1, 1},
        {"area 1's stage beyond 20", 1, 21, none, 17, 1},
        {"stage limit of area 1", 0, 0, [](game::PlayerData& p) { p.StageLimit[1] = 1; }, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::PlayerData& p = player();
        ResetStoryRecord(p);
        c.prepare(p);
        gm->nowArea = c.area;
        gm->nowStage = c.stage;
        const int chosen = game::StoryUnlockRules::Choose(*gm, p, gm->myGuildMenu.get());
        EXPECT_EQ(chosen, c.event);
        EXPECT_EQ(p.AreaOpen, c.areaOpen);
        if (chosen >= 0) {
            EXPECT_TRUE(p.EventOpen[static_cast<std::size_t>(chosen)]);
        }
    }
}

// The rules of events 3, 4, 5, 19, 20 and 21, each from a state where every earlier rule fails.
// The delivered areas 1 and 3 end at the stages these rules need (their closing event would be
// chosen first), so those areas are lengthened here by copies of their last stage.
class LaterStoryRules : public BattleRoadTest {
protected:
    void LengthenArea(int area, int count) {
        std::ifstream in(std::string(GUILDHALL_SOURCE_DIR) + "/content/tables/Stage_Area" +
                         std::to_string(area) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        services::JsonRows::Result sheet = services::JsonRows::Parse(text.str());
        ASSERT_TRUE(sheet.ok);
        while (static_cast<int>(sheet.rows.size()) < count + 1) {
            services::JsonRows::Row copy = sheet.rows.back();
            copy.Set("Row", std::to_string(sheet.rows.size()));
            sheet.rows.push_back(copy);
        }
        ASSERT_TRUE(gm->Stages->AreaTable(area)->SetStageData(sheet.rows, false));
        ASSERT_EQ(gm->Stages->AreaTable(area)->StageDataTotal(), count);
    }

    // A record on which no rule holds at stage 0 of area 1.
    void Quiet(game::PlayerData& p) {
        ResetStoryRecord(p);
        p.EventOpen[17] = true;  // area 1's stage beyond 20
        for (game::GuildCharacter& c : gm->myGuildMenu->GuildCharacters)
            c.Stamina = 100;
    }

    int Choose(int area, int stage) {
        gm->nowArea = area;
        gm->nowStage = stage;
        return game::StoryUnlockRules::Choose(*gm, player(), gm->myGuildMenu.get());
    }
};

TEST_F(LaterStoryRules, EventsThreeFourAndFiveFollowTheRecord) {
    game::PlayerData& p = player();
    Quiet(p);
    ASSERT_EQ(Choose(1, 0), -1);
    // 3: the stage limit of area 0 beyond 13.
    Quiet(p);
    p.StageLimit[0] = 13;
    EXPECT_EQ(Choose(1, 0), -1);
    p.StageLimit[0] = 14;
    EXPECT_EQ(Choose(1, 0), 3);
    EXPECT_TRUE(p.EventOpen[3]);
    EXPECT_EQ(LocalValue("nTutorialOpen_3"), std::optional<std::string>("True"));
    // 4: a roster member out of stamina, once event 1 was seen; the guild master's slot does not
    // count.
    Quiet(p);
    gm->myGuildMenu->GuildCharacters[0].Stamina = 0;
    EXPECT_EQ(Choose(1, 0), -1);
    gm->myGuildMenu->GuildCharacters[2].Stamina = 0;
    EXPECT_EQ(Choose(1, 0), -1) << "event 1 not seen yet";
    p.EventOpen[1] = true;
    EXPECT_EQ(Choose(1, 0), 4);
    // 5: the highest level of all beyond 9.
    Quiet(p);
    p.MaxLevelOfAll = 9;
    EXPECT_EQ(Choose(1, 0), -1);
    p.MaxLevelOfAll = 10;
    EXPECT_EQ(Choose(1, 0), 5);
}

TEST_F(LaterStoryRules, EventsNineteenAndTwentyOpenTheirAreas) {
    LengthenArea(1, 50);
    game::PlayerData& p = player();
    // 19: area 1 beyond stage 40 while at most 2 areas are open; it opens the third.
    Quiet(p);
    p.AreaOpen = 2;
    EXPECT_EQ(Choose(1, 40), -1);
    EXPECT_EQ(p.AreaOpen, 2);
    EXPECT_EQ(Choose(1, 41), 19);
    EXPECT_EQ(p.AreaOpen, 3);
    EXPECT_EQ(LocalValue("nAreaOpen"), std::optional<std::string>("3"));
    // Seen, the area still opens; with 3 open nothing more happens.
    Quiet(p);
    p.EventOpen[19] = true;
    p.AreaOpen = 1;
    EXPECT_EQ(Choose(1, 45), -1);
    EXPECT_EQ(p.AreaOpen, 3);
    EXPECT_EQ(Choose(1, 45), -1);
    EXPECT_EQ(p.AreaOpen, 3);
    // 20: area 2 beyond stage 51 while at most 3 are open; it opens the fourth.
    Quiet(p);
    p.AreaOpen = 3;
    EXPECT_EQ(Choose(2, 51), -1);
    EXPECT_EQ(Choose(2, 52), 20);
    EXPECT_EQ(p.AreaOpen, 4);
    Quiet(p);
    p.AreaOpen = 4;
    EXPECT_EQ(Choose(2, 60), -1);
    EXPECT_EQ(p.AreaOpen, 4);
}

TEST_F(LaterStoryRules, EventTwentyOneComesWithAChanceOfOneInFive) {
    LengthenArea(3, 40);
    game::PlayerData& p = player();
    Quiet(p);
    EXPECT_EQ(Choose(3, 20), -1);
    int chosen = 0;
    constexpr int kWins = 500;
    for (int i = 0; i < kWins; ++i) {
        p.EventOpen[21] = false;
        const int e = Choose(3, 21 + i % 10);
        ASSERT_TRUE(e == -1 || e == 21) << e;
        chosen += e == 21 ? 1 : 0;
    }
    // 20 in 100: about 100 of 500.
    EXPECT_GT(chosen, 65);
    EXPECT_LT(chosen, 140);
    // Once seen it is not offered again.
    p.EventOpen[21] = true;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Choose(3, 25), -1);
}

TEST_F(BattleRoadTest, AreaOpeningsHappenWhetherOrNotTheirEventIsFree) {
    game::PlayerData& p = player();
    p.EventOpen.assign(22, false);
    // Event 16 is marked as seen beforehand, so the area must open on account of the stage alone,
    // with 31 being the first stage beyond 30.
    p.EventOpen[16] = true;
    p.AreaOpen = 1;
    p.nowSmite = 3;
    gm->nowArea = 0;
    gm->nowStage = 31;
    const int chosen = game::StoryUnlockRules::Choose(*gm, p, gm->myGuildMenu.get());
    EXPECT_EQ(p.AreaOpen, 2);
    // Which other event comes up is left open, because the remaining player data is not reset
    // here.
    EXPECT_NE(chosen, 16);
}

// A won battle's story event plays after the clean-up.
TEST_F(BattleRoadTest, AWinOfTheAreasLastStagePlaysItsClosingEvent) {
    player().EventOpen.assign(22, false);
    StartCampaign(LastStage());
    KillEnemies(0);
    SettleOutcome();
    CloseBoxes();
    gm->RestartOK();
    ASSERT_TRUE(driver.StepUntil([this] { return player().EventOpen[7]; }, Frames(2.0)));
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Event; }, Frames(2.0)));
    driver.Step(Frames(1.0));
    EXPECT_EQ(gm->BattleFieldParent->transform().childCount(), 0u);
}

}  // namespace

namespace {

// Adds the dungeon's start and floor wins to the battle helpers. A run begins from the dungeon
// button with no question to answer, and winning a floor leads to the next floor instead of back
// to the guild.
class DungeonRunTest : public BattleRoadTest {
protected:
    void StartRun() {
        gm->OnDungeonButton();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(4.0)));
        ASSERT_TRUE(gm->isDungeonAttack);
    }
    // Wins the floor after `seconds` of fighting.
    void WinFloor(float seconds) {
        // The time is written in before the kill because the last fall decides the floor, and the
        // bonus is worked out from it. This spares the test from fighting for up to 80 seconds.
        gm->BattleTimer = seconds;
        KillEnemies(0);
    }
    // Covers both parts of the change: the wait after the last kill, when the outcome is pending,
    // and the routine that then builds the next floor.
    bool FloorChanging() const { return gm->floorRoutine.IsRunning() || gm->pendingOutcome != 0; }
};

TEST_F(DungeonRunTest, ARunStartsAtFloorOneWithScoreZero) {
    // Leftovers of an earlier run, which the start has to replace.
    player().DungeonLevel = 7;
    player().NowScore = 99;
    StartRun();
    EXPECT_EQ(player().DungeonLevel, 1);
    EXPECT_EQ(player().NowScore, 0);
    // The first event mission uses type 0 as well, so StartRun also checks isDungeonAttack.
    EXPECT_EQ(gm->SpecialType, 0);
    EXPECT_EQ(gm->nowArea, -1);
    EXPECT_TRUE(gm->isSpecialMode);
    EXPECT_TRUE(gm->DungeonSet->activeSelf());
    EXPECT_NE(gm->DungeonScore->text().find(Text(364).substr(0, 3)), std::string::npos);
}

TEST_F(DungeonRunTest, TheFloorBonusCountsTheFloorsTime) {
    struct Case {
        int floor;  // the floor won
        float seconds;
        int bonus;
    };
    // The rows fit 1000 plus the seconds left out of 70 on floor 1 and 80 on floor 2. 30 seconds
    // on floor 1 leave 40 and give 1040; 75.5 seconds on floor 2 leave 4.5, which counts as 5.
    for (const Case& c :
         {Case{1, 30.0f, 1040}, Case{1, 0.0f, 1070}, Case{2, 80.0f, 1000}, Case{2, 75.5f, 1005}}) {
        SCOPED_TRACE(c.floor * 1000 + static_cast<int>(c.seconds));
        StartRun();
        // Set after StartRun, because starting a run puts the floor back to 1.
        player().DungeonLevel = c.floor;
        player().MaxDungeonLevel = 0;
        player().MaxScore = 0;
        WinFloor(c.seconds);
        // The guild master's kills scored 10 each.
        const int kills = player().NowScore;
        // The routine isn't running yet right after the win. Waiting just for it to stop would
        // succeed at once and read the score too early.
        ASSERT_TRUE(driver.StepUntil([this] { return gm->floorRoutine.IsRunning(); }, Frames(2.0)));
        ASSERT_TRUE(driver.StepUntil([this] { return !gm->floorRoutine.IsRunning(); }, Frames(10.0)));
        EXPECT_EQ(player().NowScore, kills + c.bonus);
        EXPECT_EQ(player().MaxScore, kills + c.bonus);
        EXPECT_EQ(player().DungeonLevel, c.floor + 1);
        EXPECT_EQ(player().MaxDungeonLevel, c.floor + 1);
        // The end and success flags of the won floor must be cleared again, or the next floor
        // would count as already decided.
        EXPECT_FALSE(gm->isBattleEnded);
        EXPECT_FALSE(gm->GotSuccess);
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(4.0)));
        EXPECT_TRUE(gm->BossMob[0] && gm->BossMob[0]->isValid());
        gm->RestartOK();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(2.0)));
        driver.Step(Frames(1.0));
        ExpectCleanGuild();
    }
}

// The guild master's fall during the floor change ends the run: the end panel stays, no next
// floor starts, and the best score is the best of the stored one and the run's.
TEST_F(DungeonRunTest, TheGuildMastersFallDuringTheFloorChangeEndsTheRun) {
    player().MaxScore = 50;
    StartRun();
    // Comes after StartRun, which resets the score to 0. It is above the stored best of 50, so the
    // run has to become the new best.
    player().NowScore = 120;
    WinFloor(10.0f);
    ASSERT_TRUE(driver.StepUntil([this] { return gm->floorRoutine.IsRunning(); }, Frames(2.0)));
    driver.Step(10);
    gm->Party[0]->Die(0);
    // The fall stops the routine and drops the pending outcome at once, without a frame in
    // between.
    EXPECT_FALSE(FloorChanging());
    driver.Step(Frames(5.0));
    EXPECT_TRUE(gm->isBattleEnded);
    EXPECT_FALSE(gm->isBattleStarted);
    EXPECT_TRUE(gm->myResultMessage->DungeonEnd->activeSelf());
    // The run's score with its kills, no floor bonus: the floor change was cancelled.
    EXPECT_EQ(player().MaxScore, player().NowScore);
    EXPECT_GT(player().NowScore, 120);
    // The bonus for 10 seconds on floor 1 would be 1060, so a score below 1000 proves that it was
    // not added.
    EXPECT_LT(player().NowScore, 1000);
    EXPECT_EQ(LeaveLabel(), Text(54));
    EXPECT_FALSE(gm->BossMob[0] && gm->BossMob[0]->isValid());
    EXPECT_EQ(gm->myResultMessage->DungeonMaxScore->text(), Text(366));
    gm->RestartOK();
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(2.0)));
    driver.Step(Frames(1.0));
    ExpectCleanGuild();
}

// A fall in the last second of the floor change, once the bonus is counted and the screen darkens
// for the next floor: the end panel shows in full, no black cover stays over it, and its button
// takes the player home.
TEST_F(DungeonRunTest, TheGuildMastersFallWhileTheNextFloorFadesInLeavesTheEndPanelInSight) {
    StartRun();
    WinFloor(10.0f);
    ASSERT_TRUE(driver.StepUntil([this] { return gm->floorFadeRoutine.IsRunning(); }, Frames(6.0)));
    EXPECT_EQ(gm->pendingFloorBonus, 0) << "the bonus is paid";
    driver.Step(Frames(0.6));
    ASSERT_TRUE(gm->myBlackScreen->object().activeInHierarchy());
    ASSERT_TRUE(gm->floorRoutine.IsRunning());
    gm->Party[0]->Die(0);
    driver.Step(Frames(3.0));
    EXPECT_FALSE(FloorChanging());
    const engine::Object& panel = *gm->myResultMessage->DungeonEnd;
    ASSERT_TRUE(panel.activeInHierarchy());
    const engine::Image& cover = *gm->myBlackScreen;
    EXPECT_TRUE(!cover.object().activeInHierarchy() || cover.color().a == 0.0f);
    // The panel's button is the topmost thing under a finger at its centre.
    engine::Object* finish = nullptr;
    for (engine::Transform* child : panel.transform().children())
        if (child->object().name() == "FinishButton") finish = &child->object();
    ASSERT_NE(finish, nullptr);
    const engine::Quad q = finish->GetComponent<engine::Image>()->ScreenQuad();
    const engine::Vec2 centre = (q.p[0] + q.p[2]) * 0.5f;
    const engine::Graphic* top = engine::EventSystem::Raycast(centre);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(&top->object(), finish);
    driver.Tap(centre);
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(4.0)));
    driver.Step(Frames(1.0));
    ExpectCleanGuild();
}

TEST_F(DungeonRunTest, LeavingDuringTheFloorChangeKeepsTheBestFloorAndScore) {
    player().MaxScore = 0;
    player().MaxDungeonLevel = 0;
    StartRun();
    WinFloor(30.0f);
    const int kills = player().NowScore;
    ASSERT_TRUE(driver.StepUntil([this] { return gm->floorRoutine.IsRunning(); }, Frames(2.0)));
    // Leaves in the middle of the change, before the next floor has started.
    driver.Step(20);
    gm->RestartOK();
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(2.0)));
    driver.Step(Frames(3.0));
    ExpectCleanGuild();
    // Unlike the guild master's fall, leaving keeps the bonus of the floor already won: 70 - 30 =
    // 40 seconds left give 1040.
    EXPECT_EQ(player().NowScore, kills + 1040);
    EXPECT_EQ(player().MaxScore, kills + 1040);
    EXPECT_EQ(player().MaxDungeonLevel, 2);
    // The best score must also have reached the local store, where it is kept as text.
    EXPECT_EQ(LocalValue("nBestScore"), std::optional<std::string>(std::to_string(kills + 1040)));
}

}  // namespace
