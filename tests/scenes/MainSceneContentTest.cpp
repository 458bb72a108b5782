/*
 * Checks the built main scene against the content and the player record it works with. SetUp
 * enters the guild hall, and the tests then go through the shared game manager gm to reach tables,
 * screens, scripts, captions and sound clips. Many checks only look at links and sizes, so they
 * need no frames. The caption test opens panels and steps the driver before it reads them, and the
 * table source test destroys the scene, builds it again over a prepared record and destroys it
 * once more.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/ResultMessage.h"
#include "data/EventScriptData.h"
#include "engine/Log.h"
#include "flow/FlowTestScene.h"
#include "flow/LogoPanel.h"
#include "progress/ProgressTables.h"
#include "widgets/PanelControl.h"

namespace {

class MainSceneContent : public flow_test::MainSceneTest {
protected:
    void SetUp() override { StartInGuild(); }
};

TEST_F(MainSceneContent, TheManagerIsLinkedToEveryTableScreenAndService) {
    EXPECT_GT(gm->HeroCharaData->CharacterDataTotal(), 0);
    EXPECT_GT(gm->NPCCharaData->CharacterDataTotal(), 0);
    EXPECT_GT(gm->BossCharaData->CharacterDataTotal(), 0);
    EXPECT_FALSE(gm->HeroSpriteData->Images.empty());
    EXPECT_FALSE(gm->NPCSpriteData->Images.empty());
    EXPECT_FALSE(gm->BossSpriteData->Images.empty());
    // Stops the test when Stages is null, because the checks below read through it.
    ASSERT_TRUE(gm->Stages);
    EXPECT_EQ(gm->Stages->Area.size(), static_cast<std::size_t>(game::ContentFile::kAreaCount));
    EXPECT_EQ(gm->Stages->EventArea.size(), static_cast<std::size_t>(game::ContentFile::kEventAreaCount));
    EXPECT_NE(gm->Stages->DungeonTable(), nullptr);
    // The pointer is tested before loadOK, so an area that was not set fails the check instead of
    // being dereferenced.
    for (const auto& area : gm->Stages->Area)
        EXPECT_TRUE(area && area->loadOK);
    EXPECT_GT(gm->myPrice->GetPrice_RefillSmite(1), 0);
    EXPECT_FALSE(gm->myBGM->BGMs.empty());

    // The links have different types, so each is reduced to whether it is set. A failure prints
    // the position in this list, counted from 0: "link 5" is SmiteUpgradeMenu. Adding an entry in
    // the middle shifts the numbers after it.
    const std::vector<bool> linked = {bool(gm->myMessage),       bool(gm->myGuildMenu),
                                      bool(gm->myMissionMenu),   bool(gm->mySpecialMissionMenu),
                                      bool(gm->myShopMenu),      bool(gm->SmiteUpgradeMenu),
                                      bool(gm->GuildMasterMenu), bool(gm->myHeroMenu),
                                      bool(gm->myNPCMenu),       bool(gm->myMobMenu),
                                      bool(gm->myDungeonMenu),   bool(gm->myOptionMenu),
                                      bool(gm->myNewCharaMenu),  bool(gm->myAchieveMenu),
                                      bool(gm->myEventScene),    bool(gm->mySceneMenu),
                                      bool(gm->myTrainingdemo),  bool(gm->myGiftdemo),
                                      bool(gm->myNPCdemo),       bool(gm->myZoomBack),
                                      bool(gm->set_Guild),       bool(gm->set_Battle),
                                      bool(gm->StaffRoll),       bool(gm->myBlackScreen),
                                      bool(gm->WhiteScreen),     bool(gm->AchievementAlarm),
                                      bool(gm->myUICanvas),      bool(gm->SmiteDamageText),
                                      bool(gm->SpeedButtonBack)};
    for (std::size_t i = 0; i < linked.size(); ++i)
        EXPECT_TRUE(linked[i]) << "link " << i;
    // Both links have the same type, so one screen linked twice would pass the list above; this
    // comparison rules that out.
    EXPECT_NE(gm->myMissionMenu, gm->mySpecialMissionMenu);
    // Each list is its own screen.
    EXPECT_EQ(
        std::set<game::HeroMenu*>({gm->myHeroMenu.get(), gm->myNPCMenu.get(), gm->myMobMenu.get()}).size(),
        3u);
}

TEST_F(MainSceneContent, TheGuildHallCarriesItsStatusAndRefreshElements) {
    const game::GuildMenu& hall = *gm->myGuildMenu;
    // As with the manager's links, a failure gives the position from 0, so "field 4" is
    // RefreshBack.
    const std::vector<bool> linked = {bool(hall.guildTitle),
                                      bool(hall.PartyBox),
                                      bool(hall.MainMenu),
                                      bool(hall.RefreshButton),
                                      bool(hall.RefreshBack),
                                      bool(hall.RefreshCountdown),
                                      bool(hall.RefreshText),
                                      bool(hall.RefreshADButtonBack),
                                      bool(hall.SmiteRefillADBack),
                                      bool(hall.Gold),
                                      bool(hall.Smite),
                                      bool(hall.SmiteFill),
                                      bool(hall.SmiteFill2),
                                      bool(hall.SmiteLevel),
                                      bool(hall.SmiteDamage),
                                      bool(hall.SmiteStock),
                                      bool(hall.FocusExpBar),
                                      bool(hall.FocusExpText)};
    for (std::size_t i = 0; i < linked.size(); ++i)
        EXPECT_TRUE(linked[i]) << "field " << i;
    // These two belong to the guild master and smite upgrade screens, not to the hall, although
    // the hall has fields with similar names. They are checked apart from the list for that
    // reason.
    EXPECT_TRUE(gm->GuildMasterMenu->RefreshADBack);
    EXPECT_TRUE(gm->SmiteUpgradeMenu->SmiteRefillADBack);
}

TEST_F(MainSceneContent, TheStoryPlayerHoldsEveryDeliveredScript) {
    engine::Object& scripts = *gm->myEventScene->ScriptRoot;
    // The number must match exactly, since the record's EventOpen flags are sized by the same
    // constant. With a differing count, a scene could have a flag and no script, or the reverse.
    ASSERT_EQ(scripts.childCount(), static_cast<std::size_t>(game::ContentFile::kSceneCount));
    for (std::size_t i = 0; i < scripts.childCount(); ++i) {
        const auto* script = scripts.GetChild(i)->GetComponent<game::EventScriptData>();
        // Asserted because the line count is read through this pointer next.
        ASSERT_NE(script, nullptr);
        EXPECT_GT(script->LineCount(), 0) << i;
    }
}

TEST_F(MainSceneContent, TheLogoPanelHasALogoPerLanguage) {
    const auto* logo = gm->Panel_Logo->GetComponent<game::LogoPanel>();
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->LogoKor && logo->LogoEng && logo->LogoJap);
}

// The panel titles and button labels follow the player's language, as the fixed texts do.
TEST_F(MainSceneContent, CaptionsFollowThePlayersLanguage) {
    // Turns a null parent, a path that finds nothing and an object without a Text into the same
    // "<missing>", so a renamed object shows up as a readable mismatch rather than a crash.
    const auto textAt = [](const engine::Ref<engine::Object>& parent, const char* path) {
        const engine::Object* o = parent ? parent->Find(path) : nullptr;
        const engine::Text* t = o == nullptr ? nullptr : o->GetComponent<engine::Text>();
        return t == nullptr ? std::string("<missing>") : t->text();
    };
    // Joins the button's name with its label, so "ShopButton" is looked up as "ShopButton/Label"
    // under the main menu. The joined string is a temporary that lives until textAt returns, and
    // textAt hands back a string of its own.
    const auto label = [&](const char* button) {
        return textAt(gm->myGuildMenu->MainMenu, (std::string(button) + "/Label").c_str());
    };
    const auto title = [&](const engine::Ref<engine::Object>& panel) {
        return textAt(panel, "Content/TitleArea/Title");
    };
    struct Case {
        int language;
        const char* shop;
        const char* options;
    };
    // Language numbers as the record stores them: 0 is Korean, 1 English and 2 Japanese.
    const Case cases[] = {{0, "상점", "설정"}, {1, "Shop", "Options"}, {2, "ショップ", "オプション"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        player().Language = c.language;
        // Has to follow the change of language. The two labels below are compared without stepping
        // a frame, so this call must have updated them by the time it returns.
        gm->SetFonts();
        EXPECT_EQ(label("ShopButton"), c.shop);
        EXPECT_EQ(label("OptionButton"), c.options);
        // A hidden panel takes the language when it opens.
        Enter(game::GS::Shop);
        driver.Step();
        EXPECT_EQ(title(gm->Panel_Shop), c.shop);
        Enter(game::GS::Option);
        driver.Step();
        EXPECT_EQ(title(gm->Panel_Option), c.options);
        Enter(game::GS::Guild);
        // Returns to the hall for a second of frames, so the next language again starts with both
        // panels left and has to be picked up on opening.
        driver.Step(Frames(1.0));
    }
}

TEST_F(MainSceneContent, TheProgressRecordIsSizedAndAskedThroughTheScenesTables) {
    EXPECT_EQ(player().GuildBox.size(), static_cast<std::size_t>(game::kRosterSlots));
    EXPECT_EQ(player().EventOpen.size(), static_cast<std::size_t>(game::ContentFile::kSceneCount));
    EXPECT_EQ(player().RecentStage.size(), static_cast<std::size_t>(game::ContentFile::kAreaCount));
    // The source is called on the next line, so the test stops here if none was set.
    ASSERT_TRUE(player().TableSource);
    const game::ProgressTables tables = player().TableSource();
    // The counts handed to the record must be the totals of the manager's own tables: classes from
    // the hero table, members from the NPC table and monsters from the boss table. ClassLevel
    // below is then sized by the first of them.
    EXPECT_EQ(tables.heroClassRows, gm->HeroCharaData->CharacterDataTotal());
    EXPECT_EQ(tables.memberRows, gm->NPCCharaData->CharacterDataTotal());
    EXPECT_EQ(tables.monsterRows, gm->BossCharaData->CharacterDataTotal());
    EXPECT_EQ(player().ClassLevel.size(), static_cast<std::size_t>(tables.heroClassRows));
}

// Follows the source through a scene's whole life: an earlier source is set, a scene built over it
// takes its place, and destroying that scene brings the earlier one back.
TEST_F(MainSceneContent, OnceTheSceneIsGoneTheRecordAsksItsEarlierTableSource) {
    // A record whose source was set before the scene (as the start scene may do).
    for (engine::Object* root : std::vector<engine::Object*>(rt.roots()))
        if (!root->persistent()) rt.Destroy(root);
    driver.Step();
    // The 77 only marks the earlier source. It must differ from the hero table's row count, or the
    // checks could not tell the two sources apart.
    game::ProgressTables earlier;
    earlier.heroClassRows = 77;
    // Captured by value, so the source keeps its own copy of the counts.
    player().TableSource = [earlier] { return earlier; };
    BuildScene(false);
    EXPECT_EQ(player().TableSource().heroClassRows, gm->HeroCharaData->CharacterDataTotal());
    // Loops over a copy of the root list, so calling Destroy cannot disturb the iteration.
    // Persistent roots are left standing.
    for (engine::Object* root : std::vector<engine::Object*>(rt.roots()))
        if (!root->persistent()) rt.Destroy(root);
    driver.Step();
    EXPECT_EQ(player().TableSource().heroClassRows, 77);
}

TEST_F(MainSceneContent, TheSoundClipListNamesAFileForEveryNumberInUse) {
    const std::vector<std::string> clips = game::ReadSoundClips(game::kSoundClipList);
    ASSERT_EQ(clips.size(), 36u);
    // Clips are addressed by their position, so an unused number keeps an empty entry instead of
    // closing the gap: clip 10 stays at 10 although 9 has no file.
    const std::set<std::size_t> unused = {9, 26, 33};
    // Compares in both directions: an empty name at a number in use fails, and so does a name at
    // 9, 26 or 33.
    for (std::size_t n = 0; n < clips.size(); ++n)
        EXPECT_EQ(clips[n].empty(), unused.count(n) == 1) << "clip " << n;
    EXPECT_EQ(gm->AudioClips, clips);
    // The result banners sound too: each names a clip with a file.
    ASSERT_TRUE(gm->myResultMessage);
    for (const int clip : gm->myResultMessage->Sounds) {
        // The sign is checked before the cast, because a negative int would turn into a huge
        // unsigned index. Both range checks are assertions, so the lookup below stays inside the
        // list.
        ASSERT_GE(clip, 0);
        ASSERT_LT(static_cast<std::size_t>(clip), clips.size());
        EXPECT_FALSE(clips[static_cast<std::size_t>(clip)].empty()) << "banner clip " << clip;
    }
}

TEST_F(MainSceneContent, AnUnreadableSoundClipListGivesNoClips) {
    // A file that cannot be found and a file of the wrong shape both end in an empty list. For the
    // wrong shape a log line is expected as well.
    EXPECT_TRUE(game::ReadSoundClips("sounds/NoSuchList.json").empty());
    // A list of something else than names.
    EXPECT_TRUE(game::ReadSoundClips(game::ContentFile::Prices).empty());
    EXPECT_TRUE(engine::Log::Contains("is not a list of file names"));
}

}  // namespace
