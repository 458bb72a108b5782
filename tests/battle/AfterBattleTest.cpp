#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/Character.h"
#include "battle/ResultMessage.h"
#include "battle/SkillButtons.h"
#include "data/StageManager.h"
#include "engine/DateTime.h"
#include "engine/Random.h"
#include "guild/GuildHallTestScene.h"
#include "guild/PartyUIBox.h"
#include "screens/MissionItem.h"
#include "screens/MissionMenu.h"

namespace {

using game::GS;

// Battles of the delivered main scene fought by the guild master and the roster members of slots
// 1 to 3, won or lost by the last blow, and left through the leave question.
class AfterBattleTest : public guild_test::GuildHallScene {
protected:
    void SetUp() override {
        StartHall(12, JoinedRows());
        engine::Random::Seed(777);
        player().Party_3_Open = true;
        player().Party_4_Open = true;
        for (int k = 1; k < 4; ++k)
            hall().SetPartyCharacter(k, k, k);
        // No class is drawn after a win unless a test gives tokens; every member row has joined,
        // so no member is drawn either.
        player().CharacterToken = -1000;
        driver.Step();
    }

    // How many of the 12 member rows have joined at the start.
    virtual int JoinedRows() const { return 12; }

    // The member rows of party boxes 1 to 3.
    std::vector<int> PartyRows() {
        std::vector<int> rows;
        for (int k = 1; k < 4; ++k)
            rows.push_back(box(k).dataIndex);
        return rows;
    }

    // A campaign battle of area 0, its fighters released.
    void StartCampaign(int stage) {
        gm->nowArea = 0;
        gm->nowStage = stage;
        gm->currentStageData = gm->Stages->AreaTable(0)->Stage(stage);
        gm->OnBattleButton();
        WaitForRelease();
    }

    // The special mission of list row `row` on a day of March 2027 (the 1st is a Monday).
    void StartSpecial(int row, int day) {
        driver.clock().Set(*engine::DateTime::FromParts(2027, 3, day, 12));
        gm->OnSpecialMissionButton();
        driver.Step(Frames(1.0));
        ASSERT_EQ(gm->GameState, GS::SpecialMission);
        gm->mySpecialMissionMenu->Missions[static_cast<std::size_t>(row)]->Tab();
        gm->OnPatrolButton();
        WaitForRelease();
    }

    void WaitForRelease() {
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Battle; }, Frames(2.0)));
        ASSERT_TRUE(driver.StepUntil([this] { return gm->isBattleStarted; }, Frames(4.0)));
    }

    // Every enemy falls to the party fighter of slot `hitter` (-1: to nobody); the outcome settles.
    void Win(int hitter = 0) {
        for (const engine::Ref<game::Character>& enemy : gm->BossMob) {
            if (enemy && enemy->isValid()) enemy->Die(hitter);
        }
        SettleOutcome();
    }

    std::string BoxTitle() { return OpenBox() ? OpenBox()->TitleText->text() : std::string("<none>"); }
    std::string BoxBody() {
        game::MessageBox* open = OpenBox();
        if (open == nullptr) return "<none>";
        for (engine::Object* layout : {open->TextMessage.get(), open->IconMessage.get()})
            if (layout && layout->activeSelf())
                return layout->GetChild(0)->GetComponent<engine::Text>()->text();
        return "";
    }

    int Affection(int row) { return player().AllGuildFaction[static_cast<std::size_t>(row)]; }
    void SetAffection(int row, int a) { player().AllGuildFaction[static_cast<std::size_t>(row)] = a; }
};

// ---- Stamina at the battle start.

TEST_F(AfterBattleTest, WeekdayMissionsCostTwentyStaminaAndOtherBattlesTen) {
    struct Case {
        const char* name;
        int row, day;  // special-mission row and day; row -1 for the campaign
        int cost;
    };
    for (const Case& c : {Case{"campaign", -1, 0, 10}, Case{"event mission", 0, 1, 10},
                          Case{"Monday mission", 2, 1, 20}, Case{"Sunday mission", 2, 7, 20}}) {
        SCOPED_TRACE(c.name);
        for (int s = 0; s < hall().SlotCount(); ++s)
            slot(s).Stamina = 60;
        if (c.row < 0)
            StartCampaign(0);
        else
            StartSpecial(c.row, c.day);
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(slot(box(k).guildIndex).Stamina, 60 - c.cost) << "box " << k;
        EXPECT_EQ(slot(0).Stamina, 100) << "the guild master's slot is refilled";
        // Members outside the party pay nothing.
        for (int s = 4; s < hall().SlotCount(); ++s)
            EXPECT_EQ(slot(s).Stamina, 60) << "slot " << s;
        gm->RestartOK();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(3.0)));
        driver.Step(Frames(1.0));
        CloseBoxes();
    }
}

// ---- Experience and reward boxes of the Friday and Saturday missions.

TEST_F(AfterBattleTest, FridayAndSaturdayWinsPayTheirExperienceAndShowTheirBox) {
    struct Case {
        const char* name;
        int day, type;
    };
    for (const Case& c : {Case{"Friday", 5, 6}, Case{"Saturday", 6, 7}}) {
        SCOPED_TRACE(c.name);
        // A high level, so that the experience shows in full without a level-up.
        player().Level = 90;
        player().ClassLevel[static_cast<std::size_t>(player().Class)] = 90;
        player().nowExp = 0;
        player().ClassExp[static_cast<std::size_t>(player().Class)] = 0;
        StartSpecial(2, c.day);
        ASSERT_EQ(gm->SpecialType, c.type);
        const int G = gm->currentStageData->Gold;
        const int gold = player().Gold;
        Win(0);
        const int K = gm->Party[0]->KillCount;
        ASSERT_GE(K, 1);
        const int B = (G + 100) + K * (G + 100) / 3;
        const int exp = c.type == 6 ? ((K * (G + 50)) / 5 + G + 50) * 5 : B + static_cast<int>(B * 0.3f);
        ASSERT_EQ(player().Level, 90);
        EXPECT_EQ(player().nowExp, exp);
        ASSERT_NE(OpenBox(), nullptr);
        EXPECT_EQ(BoxTitle(), Text(61));
        const std::string expLine = Text(62) + "! +" + std::to_string(exp) + " exp\r\n";
        if (c.type == 6) {
            EXPECT_EQ(player().Gold, gold) << "experience only";
            EXPECT_EQ(BoxBody(), expLine);
        } else {
            const int paid = player().Gold - gold;
            EXPECT_GE(paid, static_cast<int>(G * 0.8f) + K);
            EXPECT_LE(paid, static_cast<int>(G * 0.8f) + 9 * K);
            EXPECT_EQ(BoxBody(), expLine + Text(63) + "! +" + std::to_string(paid) + " " + Text(3));
        }
        CloseBoxes();
        LeaveBattle();
        CloseBoxes();
    }
}

// The OK of a won battle's reward box runs the members' level rolls; the Wednesday smite box and
// the Thursday buff notice roll nothing.
TEST_F(AfterBattleTest, TheRewardBoxesOKRollsTheMembersLevels) {
    struct Case {
        const char* name;
        int row, day;  // special-mission row and day; row -1 for the campaign
        int type;
        bool rolls;
    };
    player().MaxLevel = 200;
    // The rising levels open no story event and ask no rating question: each leave goes home.
    std::fill(player().EventOpen.begin(), player().EventOpen.end(), true);
    player().AskedRate = 1;
    for (const Case& c : {Case{"campaign", -1, 0, -1, true}, Case{"Wednesday", 2, 3, 4, false},
                          Case{"Thursday", 2, 4, 5, false}, Case{"Friday", 2, 5, 6, true},
                          Case{"Saturday", 2, 6, 7, true}, Case{"Sunday", 2, 7, 8, true}}) {
        SCOPED_TRACE(c.name);
        if (c.row < 0)
            StartCampaign(0);
        else
            StartSpecial(c.row, c.day);
        ASSERT_EQ(gm->SpecialType, c.type);
        // A stage far above the members: every roll that is made lands.
        game::StageSet high = *gm->currentStageData;
        high.StageLevel = 500;
        gm->currentStageData = std::make_shared<const game::StageSet>(high);
        const std::vector<int> rows = PartyRows();
        const std::vector<int> before = player().AllGuildLevel;
        Win(0);
        ASSERT_NE(OpenBox(), nullptr);
        EXPECT_NE(BoxTitle(), Text(66));
        driver.Step(Frames(0.5));
        OpenBox()->GetButton(0);
        driver.Step(Frames(1.0));
        EXPECT_EQ(OpenBox() != nullptr && !OpenBox()->answered() && BoxTitle() == Text(66), c.rolls);
        for (int r : rows) {
            const auto k = static_cast<std::size_t>(r);
            EXPECT_EQ(player().AllGuildLevel[k] > before[k], c.rolls) << "member row " << r;
        }
        CloseBoxes();
        LeaveBattle();
        CloseBoxes();
    }
}

// ---- The guild hall after a battle.

// What the hall shows: every text and picture under it and which of its parts are on.
std::vector<std::string> HallShown(const engine::Object& hall) {
    std::vector<std::string> shown;
    for (const engine::Text* text : hall.GetComponentsInChildren<engine::Text>(true))
        shown.push_back(text->object().name() + (text->object().activeInHierarchy() ? " on: " : " off: ") +
                        text->text());
    for (const engine::Image* image : hall.GetComponentsInChildren<engine::Image>(true)) {
        const engine::Vec3 scale = image->transform().localScale();
        shown.push_back(image->object().name() + (image->object().activeInHierarchy() ? " on " : " off ") +
                        std::to_string(reinterpret_cast<std::uintptr_t>(image->picture().get())) + " " +
                        std::to_string(scale.x));
    }
    return shown;
}

// The hall is out of sight during a battle: its roster and focus box are drawn when it is shown
// again. Back from a win it shows the new levels, as a refresh in sight would draw them.
TEST_F(AfterBattleTest, TheHallShownAfterAWinShowsWhatARefreshInSightDraws) {
    player().MaxLevel = 200;
    // The rising levels open no story event and ask no rating question: the leave goes home.
    std::fill(player().EventOpen.begin(), player().EventOpen.end(), true);
    player().AskedRate = 1;
    const int heroLevel = player().ClassLevel[static_cast<std::size_t>(player().Class)];
    StartCampaign(0);
    ASSERT_TRUE(hall().Hidden());
    // A stage far above everyone: the guild master and every member rise.
    game::StageSet high = *gm->currentStageData;
    high.StageLevel = 500;
    high.Gold = 5000;
    gm->currentStageData = std::make_shared<const game::StageSet>(high);
    const std::vector<int> before = player().AllGuildLevel;
    Win(0);
    driver.Step(Frames(0.5));
    OpenBox()->GetButton(0);
    driver.Step(Frames(1.0));
    CloseBoxes();
    LeaveBattle();
    CloseBoxes();
    ASSERT_EQ(gm->GameState, GS::Guild);
    ASSERT_FALSE(hall().Hidden());

    const int level = player().ClassLevel[static_cast<std::size_t>(player().Class)];
    ASSERT_GT(level, heroLevel);
    EXPECT_NE(slot(0).myClass->text().find("(Lv" + std::to_string(level) + ")"), std::string::npos)
        << slot(0).myClass->text();
    EXPECT_EQ(hall().FocusClass->text(), slot(0).myClass->text());
    for (int s = 1; s < 4; ++s) {
        const int row = slot(s).setIndex;
        const int now = player().AllGuildLevel[static_cast<std::size_t>(row)];
        ASSERT_GT(now, before[static_cast<std::size_t>(row)]) << "slot " << s;
        EXPECT_EQ(slot(s).myClass->text(), "class en (Lv" + std::to_string(now) + ")") << "slot " << s;
    }
    const std::vector<std::string> shown = HallShown(hall().object());
    hall().UpdateGuild();
    hall().SetFocusCharacter(hall().FocusIndex);
    EXPECT_EQ(HallShown(hall().object()), shown);
}

// ---- Affection after a won battle.

TEST_F(AfterBattleTest, AWinRaisesTheMembersAffectionByItsMissionsAmounts) {
    struct Case {
        const char* name;
        int row, day;   // special-mission row and day; row -1 for the campaign
        bool buff;      // shop buff 2 runs: gains doubled
        int low, high;  // the gain of a member below 500
    };
    for (const Case& c :
         {Case{"campaign", -1, 0, false, 0, 9}, Case{"campaign under buff 2", -1, 0, true, 0, 18},
          Case{"Tuesday", 2, 2, false, 15, 39}}) {
        SCOPED_TRACE(c.name);
        player().BuffTime[2] = driver.clock().Now().AddMinutes(c.buff ? 30.0 : -30.0);
        const std::vector<int> rows = PartyRows();
        SetAffection(rows[0], 100);
        SetAffection(rows[1], -700);
        SetAffection(rows[2], 200);
        if (c.row < 0)
            StartCampaign(0);
        else
            StartSpecial(c.row, c.day);
        Win(0);
        EXPECT_GE(Affection(rows[0]), 100 + c.low);
        EXPECT_LE(Affection(rows[0]), 100 + c.high);
        if (c.buff) {
            EXPECT_EQ((Affection(rows[0]) - 100) % 2, 0) << "a doubled gain";
        }
        EXPECT_EQ(Affection(rows[1]), -500) << "raised to the floor whatever it gained";
        EXPECT_GE(Affection(rows[2]), 200 + c.low);
        EXPECT_LE(Affection(rows[2]), 200 + c.high);
        CloseBoxes();
        LeaveBattle();
        CloseBoxes();
    }

    // From 500 on a member gains only when R(0, a) falls below 200: at 2000, one roll in ten.
    const int row = PartyRows()[0];
    int rises = 0;
    for (int i = 0; i < 400; ++i) {
        SetAffection(row, 2000);
        gm->GetPartyFaction(15, 25);  // the Tuesday amounts: any gain shows
        EXPECT_LE(Affection(row), 2000 + 39);
        rises += Affection(row) > 2000 ? 1 : 0;
    }
    EXPECT_GT(rises, 20);
    EXPECT_LT(rises, 65);
}

// ---- The rating question.

TEST_F(AfterBattleTest, TheRatingQuestionComesOnceAfterAWinFromALevelSumOf45) {
    const auto setLevel = [this](int level) {
        player().Level = level;
        player().ClassLevel[static_cast<std::size_t>(player().Class)] = level;
        player().CheckCharaCount();
    };
    const auto battle = [this](bool won) {
        StartCampaign(0);
        Win(won ? 0 : -1);
        CloseBoxes();
        LeaveBattle();
    };
    // Every story event seen: the wins lead back to the guild hall.
    std::fill(player().EventOpen.begin(), player().EventOpen.end(), true);
    // A sum of 44 asks nothing, nor does a loss at 45.
    setLevel(44 - (player().SumLevel - player().Level));
    ASSERT_EQ(player().SumLevel, 44);
    battle(true);
    EXPECT_EQ(player().AskedRate, 0);
    EXPECT_NE(BoxTitle(), Text(170));
    CloseBoxes();
    setLevel(45 - (player().SumLevel - player().Level));
    battle(false);
    EXPECT_EQ(player().AskedRate, 0);
    EXPECT_NE(BoxTitle(), Text(170));
    CloseBoxes();
    // A win at 45 or more asks, stores that it asked, and Yes opens the store page.
    setLevel(45 - (player().SumLevel - player().Level));
    ASSERT_GE(player().SumLevel, 45);
    battle(true);
    ASSERT_EQ(BoxTitle(), Text(170));
    EXPECT_EQ(BoxBody(), Text(171));
    EXPECT_EQ(player().AskedRate, 1);
    EXPECT_EQ(LocalValue("nAskedRate"), std::optional<std::string>("1"));
    driver.Step(Frames(0.5));
    OpenBox()->GetButton(1);
    driver.Step(Frames(0.5));
    EXPECT_EQ(services.links().Opened(), (std::vector<std::string>{"https://example.org/store"}));
    CloseBoxes();
    // Never twice.
    battle(true);
    EXPECT_NE(BoxTitle(), Text(170));
    EXPECT_EQ(services.links().Opened().size(), 1u);
}

// ---- The draws after a win.

TEST_F(AfterBattleTest, ADrawnClassTakesTheTokensAndBlocksTheMemberDraw) {
    // Tokens far above 5 x the open classes: the class draw is always tried.
    player().CharacterToken = 1000;
    const auto open = [this] {
        return std::count(player().ClassOpen.begin(), player().ClassOpen.end(), true);
    };
    const auto joined = [this] {
        return std::count_if(player().AllGuildJoin.begin(), player().AllGuildJoin.end(),
                             [](int j) { return j > 0; });
    };
    const auto classes = open();
    const auto members = joined();
    StartCampaign(0);
    Win(0);
    CloseBoxes();
    // Left as Leave does, but the new class's reveal follows the guild hall at once.
    gm->OnSkillButton(0);
    ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && !OpenBox()->answered(); }, 200));
    driver.Step(Frames(0.5));
    OpenBox()->GetButton(1);
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState != GS::Battle; }, Frames(2.0)));
    driver.Step(Frames(1.0));
    EXPECT_EQ(player().CharacterToken, 0);
    EXPECT_EQ(open(), classes + 1);
    EXPECT_EQ(joined(), members) << "a drawn class blocks the member draw";
    CloseBoxes();
}

// The leave question answered Yes by taps while the battle still runs, and the guild master's last
// kill lands in the fade that follows: the battle ends as a retreat. Nothing is paid, no class is
// drawn, no victory box or banner shows, and the outcome is not left half begun.
TEST_F(AfterBattleTest, ALastKillInTheRetreatsFadeWinsNothing) {
    // Tokens far above 5 x the open classes: a win would always draw a class.
    player().CharacterToken = 1000;
    const auto open = [this] {
        return std::count(player().ClassOpen.begin(), player().ClassOpen.end(), true);
    };
    const auto classes = open();
    const int gold = player().Gold;
    const int exp = player().nowExp;
    const int recent = player().RecentStage[0];
    StartCampaign(0);
    services.analytics().Clear();

    // The leave button, once the fade from black lets a finger reach it.
    const engine::Object& leave = gm->SkillButton[0]->object();
    const engine::Vec2 at = Centre(leave);
    ASSERT_TRUE(driver.StepUntil(
        [&] {
            const engine::Graphic* top = engine::EventSystem::Raycast(at);
            return top != nullptr && top->object().transform().IsChildOf(leave.transform());
        },
        Frames(3.0)));
    TapAt(at);
    ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && !OpenBox()->answered(); }, 200));
    ASSERT_EQ(BoxTitle(), Text(206));
    driver.Step(Frames(0.5));
    engine::Object* yes = nullptr;
    for (engine::Transform* child : OpenBox()->YesNoButtonSet->transform().children())
        if (child->object().name() == "Yes") yes = &child->object();
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(yes->activeInHierarchy());
    TapAt(Centre(*yes));
    ASSERT_TRUE(gm->isLeaving) << "the retreat is confirmed";
    ASSERT_FALSE(gm->isBattleEnded);
    EXPECT_EQ(services.analytics().Count("StageRetreat"), 1u);

    // Inside the fade, before the battle is cleared away, every enemy falls to the guild master.
    driver.Step(Frames(0.1));
    ASSERT_EQ(gm->GameState, GS::Battle);
    ASSERT_NE(gm->Party[0].get(), nullptr) << "the fighters are still there";
    int fell = 0;
    for (const engine::Ref<game::Character>& enemy : gm->BossMob) {
        if (enemy && enemy->isValid()) {
            enemy->Die(0);
            ++fell;
        }
    }
    ASSERT_GE(fell, 1);
    EXPECT_EQ(gm->pendingOutcome, 0) << "the kill starts no outcome";
    EXPECT_FALSE(gm->GotSuccess);
    EXPECT_FALSE(gm->myResultMessage->Success->activeInHierarchy()) << "no victory banner";

    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(3.0)));
    driver.Step(Frames(2.0));
    EXPECT_EQ(player().Gold, gold);
    EXPECT_EQ(player().nowExp, exp);
    EXPECT_EQ(player().RecentStage[0], recent) << "no stage progress";
    EXPECT_EQ(player().CharacterToken, 1000) << "no token of a win, no class drawn";
    EXPECT_EQ(open(), classes);
    EXPECT_EQ(OpenBox(), nullptr) << "no victory box and no new class";
    EXPECT_EQ(gm->pendingOutcome, 0);
    EXPECT_FALSE(gm->GotSuccess);
    EXPECT_EQ(services.analytics().Count("StageClear"), 0u);
    EXPECT_EQ(services.analytics().Count("StageRetreat"), 1u);
}

// A won Monday mission without a draw raises one party member's level by one, with its box.
TEST_F(AfterBattleTest, AMondayWinWithoutADrawRaisesOneMembersLevel) {
    // Every member row has joined (no member draw) and every class is open, so that the three
    // tokens of the win rarely draw a class.
    std::fill(player().ClassOpen.begin(), player().ClassOpen.end(), true);
    player().CharacterToken = 0;
    player().MaxLevel = 200;
    const std::vector<int> rows = PartyRows();
    for (int r : rows)
        player().AllGuildLevel[static_cast<std::size_t>(r)] = 7;
    const std::vector<int> before = player().AllGuildLevel;
    StartSpecial(2, 1);
    ASSERT_EQ(gm->SpecialType, 2);
    Win(0);
    EXPECT_EQ(OpenBox(), nullptr) << "a Monday win shows no reward box";
    const int tokens = player().CharacterToken;
    ASSERT_EQ(tokens, 3);
    LeaveBattle();
    ASSERT_EQ(player().CharacterToken, tokens) << "no class was drawn";
    int raised = -1;
    for (std::size_t r = 0; r < before.size(); ++r) {
        if (player().AllGuildLevel[r] == before[r]) continue;
        EXPECT_EQ(raised, -1) << "a second member rose: row " << r;
        raised = static_cast<int>(r);
        EXPECT_EQ(player().AllGuildLevel[r], before[r] + 1);
    }
    ASSERT_NE(std::find(rows.begin(), rows.end(), raised), rows.end()) << "a member of the party";
    EXPECT_EQ(BoxTitle(), Text(66));
    const std::string name = gm->NPCCharaData->Row(raised)->Name();
    EXPECT_EQ(BoxBody(), game::StringStore_Google::one->SetStr(67, name, "8"));
    CloseBoxes();
}

// Three of twelve member rows joined: a won battle without a class draw draws a member when
// d = R(0, 6 x 3 + 100) is at most the number of rows not joined; a lost battle never does.
class MemberDrawTest : public AfterBattleTest {
protected:
    int JoinedRows() const override { return 3; }
};

TEST_F(MemberDrawTest, WinsDrawANewMemberAtTheirChanceAndLossesNever) {
    const auto joined = [this] {
        return std::count_if(player().AllGuildJoin.begin(), player().AllGuildJoin.end(),
                             [](int j) { return j > 0; });
    };
    ASSERT_EQ(player().SumGuild, 3);
    const auto before = joined();
    for (int i = 0; i < 10; ++i) {
        StartCampaign(0);
        Win(-1);
        CloseBoxes();
        LeaveBattle();
        ASSERT_EQ(joined(), before) << "a loss draws nobody";
    }
    int wins = 0;
    while (joined() == before && wins < 80) {
        StartCampaign(0);
        Win(0);
        CloseBoxes();
        LeaveBattle();
        ++wins;
        ASSERT_LE(joined(), before + 1) << "one member per win at most";
        if (joined() > before) {
            EXPECT_EQ(BoxTitle(), Text(165)) << "the new member's notice";
        }
    }
    EXPECT_EQ(joined(), before + 1) << "no member in " << wins << " wins";
    EXPECT_EQ(player().CharacterToken, -1000 + wins) << "no class was drawn meanwhile";
    CloseBoxes();
}

}  // namespace
