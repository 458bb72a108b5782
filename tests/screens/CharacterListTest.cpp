#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/CharacterSet.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowTestScene.h"
#include "guild/GuildMenu.h"
#include "progress/RecordCodes.h"
#include "screens/CharaInfoPopup.h"
#include "screens/HeroIcon.h"
#include "screens/HeroMenu.h"
#include "screens/SkillInfoPopup.h"
#include "widgets/ZoomBox.h"

namespace {

using game::GS;

class CharacterLists : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        StartInGuild();
        driver.Step(Frames(1.0));
    }

    // n is the table row as well as the cell's position: rows the player lacks leave their cell
    // empty instead of closing up, so class 2 is in cell 2 even when class 1 is not shown.
    game::HeroIcon& Cell(game::HeroMenu& menu, int n) { return *menu.Heros[static_cast<std::size_t>(n)]; }

    // Cell n's middle on the 1080 x 1920 screen (origin at the bottom left).
    static engine::Vec2 CellPoint(int n) {
        // Six cells to a line, 165 wide and 205 high. Cell 1 is at (292.5, 1372); cell 7 has the
        // same x and lies one line lower at y 1167, as n / 6 is an integer division.
        return {540.0f - 412.5f + 165.0f * static_cast<float>(n % 6),
                960.0f - 100.0f + 512.0f - 205.0f * (n / 6)};
    }

    void Settle() { driver.Step(Frames(1.0)); }

    // Waits for the open box to take presses, then answers it.
    void Answer(int result) {
        // Pressing before the box is initialised would be too early, so up to 200 steps are
        // allowed for it. A failure here leaves only this helper, not the calling test. In these
        // tests 1 confirms a question, -1 declines it and 0 closes a notice.
        ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && OpenBox()->Initialized; }, 200));
        OpenBox()->GetButton(result);
        driver.Step(Frames(1.0));
    }

    // Reached through the hero menu, but it is shared: a press in the member list opens this same
    // pop-up.
    game::CharaInfoPopup& popup() { return *gm->myHeroMenu->Popup; }

    // An object's rectangle on the screen, as its corners lie after every scale and move.
    static engine::Quad ScreenRect(const engine::Object& o) {
        return engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
    }
    static engine::Vec2 ScreenCentre(const engine::Object& o) {
        const engine::Quad q = ScreenRect(o);
        return (q.p[0] + q.p[2]) * 0.5f;
    }
};

TEST_F(CharacterLists, EachListShowsOnlyWhatThePlayerHas) {
    const int monsters = gm->BossCharaData->CharacterDataTotal();
    // Row 1 of the monster table is used below, so the table needs at least two rows.
    ASSERT_GE(monsters, 2);
    // Cleared first, so that what the lists show comes from the entries set here and not from the
    // starting record.
    player().ClassOpen.assign(player().ClassOpen.size(), false);
    player().ClassOpen[0] = true;
    player().ClassOpen[2] = true;
    player().ClassLevel[2] = 7;
    player().Class = 2;
    player().AllGuildJoin.assign(player().AllGuildJoin.size(), 0);
    player().AllGuildJoin[1] = 1;
    player().AllGuildLevel[1] = 12;
    player().AllMobKilled.assign(player().AllMobKilled.size(), 0);
    player().AllMobKilled[1] = 3;
    // A kill record past the monster table never shows.
    player().AllMobKilled.resize(static_cast<std::size_t>(monsters) + 1, 0);
    // The index equals the row count, which is the first position after the last monster.
    player().AllMobKilled[static_cast<std::size_t>(monsters)] = 5;

    struct Case {
        game::GS state;
        game::HeroMenu* menu;
        std::vector<int> shown;
    };
    for (const Case& c :
         {Case{GS::HeroList, gm->myHeroMenu.get(), {0, 2}}, Case{GS::NPCList, gm->myNPCMenu.get(), {1}},
          Case{GS::MobList, gm->myMobMenu.get(), {1}}}) {
        Enter(c.state);
        // Called after entering, so the cells are filled from the record as prepared above.
        c.menu->SetIcons();
        Settle();
        std::vector<int> shown;
        // isReleased decides whether a cell counts as shown. The cells' own numbers are collected,
        // so a wrong row in the right place would fail too.
        for (const auto& cell : c.menu->Heros)
            if (cell->isReleased) shown.push_back(cell->MyNum);
        EXPECT_EQ(shown, c.shown);
        // The current-class mark only on the hero list, on the current class.
        int marks = 0;
        for (const auto& cell : c.menu->Heros)
            marks += cell->CurrentMark->activeSelf() ? 1 : 0;
        EXPECT_EQ(marks, c.menu == gm->myHeroMenu.get() ? 1 : 0);
        // Row 3 is in none of the three expected lists, so its icon has to be off in all of them.
        EXPECT_FALSE(Cell(*c.menu, 3).Icon->enabled());
    }
    EXPECT_EQ(Cell(*gm->myHeroMenu, 2).Level->text(), "7 " + Text(140));
    EXPECT_TRUE(Cell(*gm->myHeroMenu, 2).CurrentMark->activeSelf());
    EXPECT_EQ(Cell(*gm->myNPCMenu, 1).Level->text(), "12 Level");
    EXPECT_EQ(Cell(*gm->myNPCMenu, 1).Name->text(), gm->NPCCharaData->Row(1)->Name());
    EXPECT_EQ(Cell(*gm->myMobMenu, 1).Name->text(), "");
    EXPECT_EQ(gm->myHeroMenu->RandomPrice->text(),
              game::StringStore_Google::one->SetStr(85, std::to_string(gm->myPrice->GetPrice_RandomHero(0))));
}

// Every row of each list's table has its cell and no cell lies past the table: the last hero
// classes and monsters can be seen and chosen, and the member list reads no row that is missing.
TEST_F(CharacterLists, EachTabHasACellForEveryRowOfItsTable) {
    struct Case {
        game::GS state;
        game::HeroMenu* menu;
        const game::CharacterData* table;
    };
    const int heroes = gm->HeroCharaData->CharacterDataTotal();
    const int monsters = gm->BossCharaData->CharacterDataTotal();
    const int members = gm->NPCCharaData->CharacterDataTotal();
    ASSERT_GT(heroes, 36);
    ASSERT_GT(monsters, 36);
    player().ClassOpen[static_cast<std::size_t>(heroes - 1)] = true;
    player().ClassLevel[static_cast<std::size_t>(heroes - 1)] = 3;
    player().Class = heroes - 1;
    player().AllMobKilled[static_cast<std::size_t>(monsters - 1)] = 4;
    player().AllGuildJoin[static_cast<std::size_t>(members - 1)] = 1;
    engine::Log::Clear();
    for (const Case& c : {Case{GS::HeroList, gm->myHeroMenu.get(), gm->HeroCharaData.get()},
                          Case{GS::NPCList, gm->myNPCMenu.get(), gm->NPCCharaData.get()},
                          Case{GS::MobList, gm->myMobMenu.get(), gm->BossCharaData.get()}}) {
        const int rows = c.table->CharacterDataTotal();
        if (c.state == GS::HeroList) gm->OnHeroButton();
        if (c.state == GS::NPCList) gm->OnNPCButton();
        if (c.state == GS::MobList) gm->OnMobButton();
        driver.Step(Frames(1.0));
        ASSERT_EQ(static_cast<int>(c.menu->Heros.size()), rows);
        // The last row shows, and inside the grid, where a press reaches it.
        game::HeroIcon& last = Cell(*c.menu, rows - 1);
        EXPECT_TRUE(last.isReleased);
        const engine::Quad grid = ScreenRect(*last.object().parent());
        float left = grid.p[0].x, right = grid.p[0].x, bottom = grid.p[0].y, top = grid.p[0].y;
        for (const engine::Vec2& corner : grid.p) {
            left = std::min(left, corner.x);
            right = std::max(right, corner.x);
            bottom = std::min(bottom, corner.y);
            top = std::max(top, corner.y);
        }
        for (const auto& cell : c.menu->Heros) {
            for (const engine::Vec2& corner : ScreenRect(cell->object()).p) {
                EXPECT_GE(corner.x, left - 0.5f) << cell->MyNum;
                EXPECT_LE(corner.x, right + 0.5f) << cell->MyNum;
                EXPECT_GE(corner.y, bottom - 0.5f) << cell->MyNum;
                EXPECT_LE(corner.y, top + 0.5f) << cell->MyNum;
            }
        }
        driver.Tap(ScreenCentre(last.object()));
        driver.Step(Frames(1.0));
        EXPECT_EQ(c.menu->Cursor, rows - 1);
        EXPECT_TRUE(popup().object().activeSelf());
        EXPECT_EQ(popup().SetNum, rows - 1);
        popup().ButtonOK();
        driver.Step(Frames(1.0));
    }
    // The current class is the last one: its cell carries the mark.
    EXPECT_TRUE(Cell(*gm->myHeroMenu, heroes - 1).CurrentMark->activeSelf());
    EXPECT_FALSE(engine::Log::Contains("No Character table"));
}

TEST_F(CharacterLists, BuyingTheSelectedClassAsksTakesTheGoldAndIsStored) {
    // The class has to be open already; buying switches to it and does not unlock it.
    player().ClassOpen[1] = true;
    player().Class = 0;
    gm->OnHeroButton();
    Settle();
    // Read before buying, because the price depends on the number of summons so far.
    const int price = gm->myPrice->GetPrice_SummonHero(player().SumHero);
    game::HeroMenu& list = *gm->myHeroMenu;

    // Nothing selected, or the current class: the button does nothing.
    list.SetHero();
    EXPECT_EQ(OpenBox(), nullptr);
    list.SetCursor(0);
    list.SetHero();
    EXPECT_EQ(OpenBox(), nullptr);

    // Too little gold: the refusal, nothing spent.
    player().Gold = price - 1;
    list.SetCursor(1);
    list.SetHero();
    ASSERT_NE(OpenBox(), nullptr);
    // Text 72 is the refusal and 49 the question, so the title tells which of the two boxes
    // opened.
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(72));
    Answer(0);
    EXPECT_EQ(player().Gold, price - 1);

    // The question left with No changes nothing; Yes buys.
    player().Gold = price + 10;
    list.SetHero();
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(49));
    Answer(-1);
    EXPECT_EQ(player().Gold, price + 10);
    list.SetHero();
    Answer(1);
    // From price + 10 a single payment leaves 10. The question declined before must have cost
    // nothing.
    EXPECT_EQ(player().Gold, 10);
    EXPECT_EQ(gm->ChangedHero, -1);  // announced and cleared by the game manager outside battles
    EXPECT_EQ(LocalValue("nGold"), "10");
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(services.analytics().Events().empty());
    const auto& event = services.analytics().Events().back();
    EXPECT_EQ(event.name, "HeroSummon");
    EXPECT_EQ(event.Value("FromClass"), 0);
    EXPECT_EQ(event.Value("ToClass"), 1);
}

TEST_F(CharacterLists, TheRandomClassAsksAndRefusesWithoutGold) {
    const int price = gm->myPrice->GetPrice_RandomHero(0);
    gm->OnHeroButton();
    Settle();
    game::HeroMenu& list = *gm->myHeroMenu;
    player().Gold = price - 1;
    list.RandomHero();
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(72));
    Answer(0);
    EXPECT_EQ(player().Gold, price - 1);
    // Exactly the price is enough: one less was refused above, and this purchase ends at 0.
    player().Gold = price;
    // A cursor is set so that its return to -1 after the purchase can be seen.
    list.SetCursor(0);
    list.RandomHero();
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(50));
    Answer(1);
    EXPECT_EQ(player().Gold, 0);
    EXPECT_EQ(list.Cursor, -1);
    EXPECT_EQ(services.analytics().Events().back().name, "HeroRandom");
    EXPECT_FALSE(services.analytics().Events().back().Value("ToClass"));
}

TEST_F(CharacterLists, APressOnACellOpensThePopupAndItsSkillButtonOpensTheSkillPopup) {
    player().AllGuildJoin[1] = 1;
    gm->OnNPCButton();
    Settle();
    // A real press at (292.5, 1372), so the cell's position and its reaction to touch are tested
    // along with the pop-up.
    driver.Tap(CellPoint(1));
    driver.Step(Frames(1.0));
    EXPECT_EQ(gm->myNPCMenu->Cursor, 1);
    EXPECT_TRUE(popup().object().activeSelf());
    // The depth follows the open pop-ups: 1 for the character, 2 with the skill on top, and 0
    // after the back key has closed both.
    EXPECT_EQ(gm->MenuDepth, 1);
    EXPECT_EQ(popup().FocusName->text(), gm->NPCCharaData->Row(1)->Name());
    // A member shows affection where a hero shows experience, so the two gauges exclude each
    // other.
    EXPECT_TRUE(popup().LoveGuage->activeSelf());
    EXPECT_FALSE(popup().ExpGuage->activeSelf());

    // The first skill's button, pressed where it lies on the pop-up.
    driver.Tap({540.0f - 300.0f, 960.0f - 300.0f});
    driver.Step(Frames(1.0));
    ASSERT_TRUE(gm->SkillPopup->object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 2);
    EXPECT_EQ(gm->SkillPopup->SkillName->text(), gm->NPCCharaData->Row(1)->Skill1Name());

    // One back key closes both.
    driver.Back();
    driver.Step(Frames(1.0));
    EXPECT_FALSE(gm->SkillPopup->object().activeSelf());
    EXPECT_FALSE(popup().object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 0);
    // The back key is used up by the pop-ups; the list itself stays open.
    EXPECT_EQ(gm->GameState, GS::NPCList);
}

// With the skill pop-up over the character pop-up, a press where the character pop-up's OK lies
// does nothing; the pop-ups close one by one, the depth never drops below 0, and the back key then
// leaves the list.
TEST_F(CharacterLists, APopupTakesThePressesOverWhatLiesUnderIt) {
    player().AllGuildJoin[1] = 1;
    gm->OnNPCButton();
    Settle();
    driver.Tap(CellPoint(1));
    driver.Step(Frames(1.0));
    ASSERT_TRUE(popup().object().activeSelf());
    engine::Object* charaOK = popup().object().Find("Buttons/OKButton");
    ASSERT_NE(charaOK, nullptr);
    const engine::Vec2 charaOKPoint = ScreenCentre(*charaOK);
    driver.Tap({540.0f - 300.0f, 960.0f - 300.0f});  // the first skill's button
    game::SkillInfoPopup& skill = *gm->SkillPopup;
    engine::Object* skillOK = skill.object().Find("OKButton");
    ASSERT_NE(skillOK, nullptr);
    // Pressed while the skill pop-up grows, and again once it stands.
    driver.Tap(charaOKPoint);
    EXPECT_TRUE(popup().object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 2);
    driver.Step(Frames(1.0));
    driver.Tap(charaOKPoint);
    driver.Step(Frames(1.0));
    EXPECT_TRUE(popup().object().activeSelf());
    EXPECT_TRUE(skill.object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 2);

    // The skill pop-up's OK, pressed twice while it shrinks, counts once.
    const engine::Vec2 skillOKPoint = ScreenCentre(*skillOK);
    driver.Tap(skillOKPoint);
    driver.Tap(skillOKPoint);
    driver.Back();
    driver.Step(Frames(1.0));
    EXPECT_FALSE(skill.object().activeSelf());
    EXPECT_GE(gm->MenuDepth, 0);

    // Whatever is left open closes with the back key, and the next one leaves the list.
    for (int press = 0; press < 3 && gm->GameState == GS::NPCList; ++press) {
        EXPECT_GE(gm->MenuDepth, 0);
        driver.Back();
        driver.Step(Frames(1.0));
    }
    EXPECT_FALSE(popup().object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 0);
    EXPECT_EQ(gm->GameState, GS::Guild);
}

// Over the guild hall the skill pop-up alone counts on the depth: the hall under it takes no press,
// a second close while it shrinks counts nothing, and the back key then acts in the hall again.
TEST_F(CharacterLists, TheSkillPopupOverTheHallLeavesTheBackKeyWorking) {
    game::GuildMenu& hall = *gm->myGuildMenu;
    ASSERT_EQ(gm->MenuDepth, 0);
    engine::Object* skill1 = hall.FocusSkill1->object().parent();
    engine::Object* skill2 = hall.FocusSkill2->object().parent();
    driver.Tap(ScreenCentre(*skill1));
    driver.Step(Frames(1.0));
    game::SkillInfoPopup& skill = *gm->SkillPopup;
    ASSERT_TRUE(skill.object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 1);
    const std::string first = skill.SkillName->text();
    // The second skill's button lies under the pop-up's cover.
    driver.Tap(ScreenCentre(*skill2));
    driver.Step(Frames(1.0));
    EXPECT_EQ(skill.SkillName->text(), first);
    EXPECT_EQ(gm->MenuDepth, 1);

    // Its OK pressed twice, the second time while it shrinks.
    const engine::Vec2 ok = ScreenCentre(*skill.object().Find("OKButton"));
    driver.Tap(ok);
    EXPECT_TRUE(skill.myZoom->closing());
    driver.Tap(ok);
    driver.Step(Frames(1.0));
    EXPECT_FALSE(skill.object().activeSelf());
    EXPECT_EQ(gm->MenuDepth, 0);
    EXPECT_EQ(OpenBox(), nullptr);
    driver.Back();
    driver.Step(Frames(1.0));
    ASSERT_NE(OpenBox(), nullptr);  // the hall's back key asks whether to quit
}

TEST_F(CharacterLists, TheGaugesFollowExperienceAndAffection) {
    struct Case {
        bool hero;
        int level;
        int value;
        std::string text;
        float bar;
    };
    for (const Case& c :
         {Case{true, 1, 30, " : 30 / 100", 0.3f}, Case{true, 4, 400, " : 400 / 250", 1.0f},
          Case{false, 1, 1500, " : 1000 / 1000", 1.0f}, Case{false, 1, -300, " : 0 / 1000", 0.0f}}) {
        if (c.hero) {
            player().ClassLevel[0] = c.level;
            player().ClassExp[0] = c.value;
        } else {
            player().AllGuildFaction[0] = c.value;
        }
        // At level 1, 30 of 100 experience fills the bar to 0.3. At level 4, 400 of 250 stops the
        // bar at 1 while the text keeps 400. Affection is held to 0..1000 in the text as well, so
        // 1500 reads 1000 and -300 reads 0.
        popup().SetData(c.hero, false, false, 0);
        const engine::Text& text = c.hero ? *popup().FocusExpText : *popup().FocusLoveText;
        const engine::Image& bar = c.hero ? *popup().FocusExpBar : *popup().FocusLoveBar;
        EXPECT_EQ(text.text(), Text(c.hero ? 142 : 146) + c.text);
        EXPECT_FLOAT_EQ(bar.transform().localScale().x, c.bar);
        EXPECT_EQ(popup().SummonButton->activeSelf(), false);
    }
}

TEST_F(CharacterLists, CombatValuesUseTheLevelAndTruncate) {
    game::CharacterSet row;
    row.BaseHP = 100;
    row.GrowHP = 10;
    row.maxMP = 20;
    row.AttackPower = 5.9f;
    row.MagicPower = 2.2f;
    row.WaitDelay = 3.0f;
    row.AttackDelay = 0.8f;
    row.MoveSpeed = 1.5f;
    row.ComboRate = 10.0f;
    row.CriticalRate = 5.0f;
    row.CriticalMultuplier = 1.5f;
    row.AttackDef = 10.0f;
    row.MagicDef = 20.0f;
    row.Projectile = 1;
    const std::string sep = " : ";
    const std::string hero1 = game::CharaInfoPopup::CombatColumn1(row, 7, false);
    // At level 7 the expected numbers work out as 100 + 10 x 7 = 170 for health, 5.9 + 7 = 12.9
    // cut to 12 for attack, 10 / 3.0 cut to 3 and 10 / 0.8 = 12.5 cut to 12 for the two delays,
    // and 10 x 1.06 = 10.6 for defence.
    EXPECT_EQ(hero1, Text(257) + sep + Text(177) + "\r\n" + Text(147) + sep + "170\r\n" + Text(149) + sep +
                         "12\r\n" + Text(151) + sep + "3\r\n" + Text(153) + sep + "12\r\n" + Text(155) + sep +
                         "5%\r\n" + Text(157) + sep + "10.6");
    const std::string hero2 = game::CharaInfoPopup::CombatColumn2(row, 7, false);
    // Here 2.2 + 7 = 9.2 is cut to 9, the multiplier 1.5 reads as 150%, and 20 x 1.06 gives 21.2.
    EXPECT_EQ(hero2, Text(258) + sep + Text(260) + "\r\n" + Text(148) + sep + "34\r\n" + Text(150) + sep +
                         "9\r\n" + Text(152) + sep + "1.5\r\n" + Text(154) + sep + "10%\r\n" + Text(156) +
                         sep + "150%\r\n" + Text(158) + sep + "21.2");
    // A monster's defences are not scaled by its level.
    EXPECT_NE(game::CharaInfoPopup::CombatColumn1(row, 7, true).find(Text(157) + sep + "10"),
              std::string::npos);
    // The search above would also accept "10.6". Defence is the column's last line, so the text
    // after the last separator is its whole value and must be exactly "10".
    EXPECT_EQ(game::CharaInfoPopup::CombatColumn1(row, 7, true)
                  .substr(game::CharaInfoPopup::CombatColumn1(row, 7, true).rfind(sep) + sep.size()),
              "10");
    // A delay of 0 shows 0 instead of dividing by it.
    row.WaitDelay = 0.0f;
    EXPECT_NE(game::CharaInfoPopup::CombatColumn1(row, 1, false).find(Text(151) + sep + "0\r\n"),
              std::string::npos);
}

TEST_F(CharacterLists, TheSkillPopupHalvesTheCooldown) {
    gm->OnHeroButton();
    Settle();
    const auto row = gm->HeroCharaData->Row(0);
    // The last argument counts skills from 0, so 1 selects the second skill.
    gm->SkillPopup->SetData(true, false, 0, 1);
    EXPECT_EQ(gm->SkillPopup->SkillName->text(), row->Skill2Name());
    // The table's cooldown is halved for display and written in its shortest form: 5 would read
    // 2.5.
    EXPECT_EQ(gm->SkillPopup->SkillMP->text(),
              game::StringStore_Google::one->SetStr(249, std::to_string(row->Skill2Mana),
                                                    engine::text::ShortestFloat(row->Skill2Cooldown * 0.5f)));
}

TEST_F(CharacterLists, ThePopupDivorceStoresTheFormerSpouse) {
    player().AllGuildJoin[1] = 1;
    player().AllGuildFaction[1] = 900;
    player().EngagedNPC = 1;
    // The marriage as the store holds it.
    player().SavePlayer();
    player().SaveNPC(1);
    ASSERT_EQ(LocalValue("nEngagedNPC"), "1");
    gm->OnNPCButton();
    Settle();
    driver.Tap(CellPoint(1));
    driver.Step(Frames(1.0));
    ASSERT_TRUE(popup().DivorceButton->activeSelf());
    driver.Tap(ScreenCentre(*popup().DivorceButton));
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(102));
    const std::string name = gm->NPCCharaData->Row(1)->Name();
    const auto body = [this] {
        return OpenBox()->TextMessage->GetChild(0)->GetComponent<engine::Text>()->text();
    };
    EXPECT_EQ(body(), game::StringStore_Google::one->SetStr(103, name) + "\r\n" + Text(104));
    // Yes, as the box's button gives it; what the divorce stores is read before any later frame, so
    // the deferred save of the roster's reload cannot stand in for the divorce's own.
    ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && OpenBox()->Initialized; }, 200));
    OpenBox()->GetButton(1);
    EXPECT_EQ(LocalValue("nEngagedNPC"), "-1");
    const auto code = game::RecordCodes::ReadNpcRecord(std::stoi(LocalValue("nNPC_1").value_or("0")));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->faction, -100);
    driver.Step(Frames(1.0));
    EXPECT_EQ(player().EngagedNPC, -1);
    EXPECT_EQ(player().AllGuildFaction[1], -100);
    EXPECT_EQ(popup().FocusLoveText->text(), Text(146) + " : 0 / 1000");
    // The notice, with the same line break; answered, the pop-up has closed with it; a second
    // divorce does nothing.
    ASSERT_NE(OpenBox(), nullptr);
    EXPECT_EQ(OpenBox()->TitleText->text(), Text(102));
    EXPECT_EQ(body(), game::StringStore_Google::one->SetStr(105, name) + "\r\n" +
                          game::StringStore_Google::one->SetStr(106, name));
    Answer(0);
    EXPECT_EQ(OpenBox(), nullptr);
    EXPECT_EQ(gm->MenuDepth, 0);
    EXPECT_FALSE(popup().object().activeSelf());
    popup().Divorce();
    driver.Step();
    EXPECT_EQ(OpenBox(), nullptr);
}

}  // namespace
