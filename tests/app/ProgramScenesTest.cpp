#include "app/ProgramScenes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/RecordingAudio.h"
#include "engine/Screen.h"
#include "engine/sdl/PictureStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/ScreenKeyboard.h"
#include "progress/PlayerData.h"
#include "services/Settings.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace {

using Folders = std::vector<std::string>;

TEST(AssetFolders, SettingsNameFolderListsAndMissingOnesTakeTheArtPackages) {
    struct Case {
        // Null leaves the key unset, while an empty string sets it to nothing; the first two cases
        // show that both end in the defaults.
        const char* pictures;  // null: not set
        const char* music;
        Folders wantPictures;
        Folders wantMusic;
    };
    const app::AssetFolders defaults = app::DefaultAssetFolders();
    // Lists are split at semicolons, entries are trimmed and blank ones dropped. So " /a ;
    // ;relative/b;" gives "/a" and "relative/b", while " ; ;" gives no entry at all and falls back
    // to the defaults.
    const std::vector<Case> cases = {
        {nullptr, nullptr, defaults.pictures, defaults.music},
        {"", " ; ;", defaults.pictures, defaults.music},
        {"/a/pictures", "/b/music;/c/music", {"/a/pictures"}, {"/b/music", "/c/music"}},
        {" /a ; ;relative/b;", "/m", {"/a", "relative/b"}, {"/m"}},
    };
    for (const Case& c : cases) {
        services::Settings settings;
        if (c.pictures != nullptr) settings.SetText("assets.pictures", c.pictures);
        if (c.music != nullptr) settings.SetText("assets.music", c.music);
        const app::AssetFolders folders = app::AssetFoldersFromSettings(settings);
        SCOPED_TRACE(c.pictures == nullptr ? "unset" : c.pictures);
        EXPECT_EQ(folders.pictures, c.wantPictures);
        EXPECT_EQ(folders.music, c.wantMusic);
        // No case sets a sounds folder, so the sounds must stay at their defaults whatever the
        // other two lists say.
        EXPECT_EQ(folders.sounds, defaults.sounds);
    }
    // Stops the test before the index 1 below could run past a shorter list.
    ASSERT_EQ(defaults.pictures.size(), 2u);
    EXPECT_EQ(defaults.pictures[1], "/usr/share/games/wesnoth/1.16/data/core/images");
    EXPECT_EQ(defaults.sounds, (Folders{"/usr/share/games/wesnoth/1.16/data/core/sounds",
                                        "/usr/share/games/wesnoth/1.16/sounds"}));
}

TEST(AssetFolders, DeliveredSettingsNameTheArtPackagesFolders) {
    services::Settings settings;
    ASSERT_TRUE(settings.OverlayFile(services::Settings::ContentFile()));
    const app::AssetFolders delivered = app::AssetFoldersFromSettings(settings);
    const app::AssetFolders defaults = app::DefaultAssetFolders();
    // Without this the comparisons below could pass through the fallback alone, with nothing
    // delivered in the settings.
    EXPECT_TRUE(settings.Has("assets.pictures"));
    EXPECT_EQ(delivered.pictures, defaults.pictures);
    EXPECT_EQ(delivered.music, defaults.music);
    EXPECT_EQ(delivered.sounds, defaults.sounds);
}

TEST(AssetFolders, PicturesAndAudioGetTheirFolders) {
    engine::RecordingAudio audio;
    engine::Audio::Install(&audio);
    engine::PictureSource::Install(nullptr);
    app::UseAssetFolders({{"/p1", "/p2"}, {"/music"}, {"/sounds"}});
    EXPECT_EQ(engine::sdl::PictureStore::roots(), (Folders{"/p1", "/p2"}));
    // The game's pictures come from the store with those folders.
    EXPECT_EQ(&engine::PictureSource::Get(), &engine::sdl::PictureStore::Source());
    EXPECT_EQ(audio.roots(), (Folders{"/music", "/sounds"}));
    engine::Audio::Install(nullptr);
    engine::sdl::PictureStore::SetRoots({});
}

class ProgramStart : public ::testing::Test {
protected:
    ProgramStart() {
        // The delivered settings hold the achievement identifiers the achievement table checks.
        services.settings().OverlayFile(services::Settings::ContentFile());
        engine::Screen::SetSize(540, 960);
        engine::Audio::Install(&audio);
    }
    // This body runs before the members are destroyed, so the audio is uninstalled while the
    // recorder still exists.
    ~ProgramStart() override {
        engine::ScreenKeyboard::Reset();
        engine::Audio::Install(nullptr);
        engine::sdl::PictureStore::SetRoots({});
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    engine::RecordingAudio audio;
    testing_support::FakeServices services;
    // The driver must stay declared above events and rt, which are both built from its runtime.
    testing_support::HeadlessDriver driver;
    engine::EventSystem events{driver.runtime()};
    engine::Runtime& rt = driver.runtime();
};

TEST_F(ProgramStart, RunsTheStartSceneIntoTheMainSceneWithTheProgressLoaded) {
    // The device starts at twice the size of the engine's 540 by 960 screen, so the checks after
    // StartProgram can tell that the start changed it.
    services.device().SetScreenSize(1080, 1920);
    services.settings().SetText("assets.pictures", "/nowhere/pictures");
    app::StartProgram(rt);
    EXPECT_EQ(services.device().ScreenWidth(), 540);
    EXPECT_EQ(services.device().ScreenHeight(), 960);
    EXPECT_EQ(engine::sdl::PictureStore::roots(), Folders{"/nowhere/pictures"});
    EXPECT_EQ(rt.sceneName(0), "StartScene");
    EXPECT_EQ(rt.sceneName(1), "MainScene");

    // One frame is not enough to leave the start scene; the switch comes within the next 100
    // steps.
    driver.Step();
    EXPECT_EQ(rt.activeScene(), 0);
    ASSERT_TRUE(driver.StepUntil([this] { return rt.activeScene() == 1; }, 100));
    // The record may not exist during the first frames, so the pointer is tested before the flag.
    ASSERT_TRUE(
        driver.StepUntil([] { return game::PlayerData::one && game::PlayerData::one->initialized; }, 100));
    const game::PlayerData& record = *game::PlayerData::one;
    EXPECT_TRUE(record.BackendAuthenticated);
    EXPECT_EQ(record.Gold, 1000);
    EXPECT_FALSE(record.myName.empty());  // text 1 of the delivered texts
    EXPECT_TRUE(services.saves().Exists("nGold"));
    EXPECT_TRUE(services.saves().Exists("nReward_4"));  // sized by the delivered achievements
}

}  // namespace
