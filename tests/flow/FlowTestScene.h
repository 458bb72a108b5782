#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/AchievementData.h"
#include "data/ContentFile.h"
#include "data/StringStore_Google.h"
#include "engine/Audio.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/RecordingAudio.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/WallClock.h"
#include "engine/ui/EventSystem.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "scenes/MainScene.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"
#include "support/ScopedScreen.h"
#include "widgets/MessageBox.h"

namespace flow_test {

using testing_support::ScopedScreen;

// Records the sound and music calls for the life of the object.
struct ScopedRecordingAudio {
    engine::RecordingAudio audio;
    ScopedRecordingAudio() { engine::Audio::Install(&audio); }
    ~ScopedRecordingAudio() { engine::Audio::Install(nullptr); }
};

// What the start scene keeps across the load of the main scene: the progress record, the text
// table and the achievement table, with the delivered texts and achievements. Then the main scene
// itself, built but not yet started: the first Step starts it and runs its first frame.
class MainSceneTest : public ::testing::Test {
protected:
    MainSceneTest() {
        // The delivered settings hold the achievement identifiers that the achievement table checks.
        services.settings().OverlayFile(services::Settings::ContentFile());
        services.settings().SetText("ads.game_id", "ads-for-tests");
        services.settings().SetText("store.page", "https://example.org/store");
        services.settings().SetText("backend.title_id", "guildhall-test");
        services.settings().SetText("gameservices.leaderboard.dungeon", "board.dungeon");
        // Offline: the record neither signs in nor waits for a cloud copy.
        services.device().reachability = services::NetworkReachability::NotReachable;
    }

    // The persistent objects, started for a frame as the start scene would have them.
    void StartPersistentObjects() {
        engine::Object& texts = rt.CreateObject("StringStore_Google");
        texts.AddComponent<game::StringStore_Google>().LoadContent(game::ContentFile::TextData);
        engine::Object& achievements = rt.CreateObject("AchievementData");
        auto& table = achievements.AddComponent<game::AchievementData>();
        table.autoUpdate = false;
        table.TableName = "AchievementData";
        table.LoadContent(game::ContentFile::Achievements);
        rt.CreateObject("PlayerData").AddComponent<game::PlayerData>();
        driver.Step();
    }

    // The opening story marked seen in the save store, so that the main scene starts in the guild.
    void StoreOpeningSeen() { StoreLocal("nTutorialOpen_0", "True"); }

    void StoreLocal(const std::string& key, const std::string& value) {
        const std::string stamp = driver.clock().Now().ToString();
        services.saves().Save(key,
                              game::StampedValue::Compose(stamp, game::Vavevuroz::g1::Encrypt(value, stamp)));
    }

    // The value of a key in the save store; empty when it is missing or unreadable.
    std::optional<std::string> LocalValue(const std::string& key) {
        const std::optional<std::string> text = services.saves().Load(key);
        if (!text) return std::nullopt;
        const std::optional<game::StampedValue> stamped = game::StampedValue::Parse(*text);
        if (!stamped) return std::nullopt;
        return game::Vavevuroz::g1::TryDecrypt(stamped->payload, stamped->stampText);
    }

    // Builds the main scene; with `start` it also runs the first frame.
    void BuildScene(bool start = true) {
        game::BuildMainScene(rt);
        gm = rt.FindObjectOfType<game::GameManager>(true);
        if (start) driver.Step();
    }

    // Persistent objects, the opening seen, the scene started in the guild.
    void StartInGuild() {
        StartPersistentObjects();
        StoreOpeningSeen();
        BuildScene();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(game::GameManager::one.get(), gm);
        ASSERT_EQ(gm->GameState, game::GS::Guild);
    }

    game::PlayerData& player() { return *game::PlayerData::one; }

    // The game manager's state change as every caller makes it.
    void Enter(game::GS state) {
        gm->GameState = state;
        gm->UpdateUIPanel();
    }

    // Game seconds as whole frames of the driver.
    int Frames(double seconds) const { return static_cast<int>(seconds / driver.frameSeconds() + 0.5); }

    std::string Text(int id) const { return game::StringStore_Google::one->SetStr(id); }

    // The box that is open now, or null.
    game::MessageBox* OpenBox() const { return gm->myMessage ? gm->myMessage->openBox() : nullptr; }

    // Waits until the battle's outcome has settled.
    void SettleOutcome() {
        ASSERT_TRUE(
            driver.StepUntil([this] { return gm->isBattleEnded && gm->pendingOutcome == 0; }, Frames(3.0)));
    }

    // The battle's leave button, its question confirmed; back in the guild hall.
    void LeaveBattle() {
        gm->OnSkillButton(0);
        ASSERT_TRUE(driver.StepUntil([this] { return OpenBox() != nullptr && !OpenBox()->answered(); }, 200));
        driver.Step(Frames(0.5));
        OpenBox()->GetButton(1);
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == game::GS::Guild; }, Frames(2.0)));
        driver.Step(Frames(1.0));
    }

    // Answers every box that opens, up to ten, with its first button.
    void CloseBoxes() {
        for (int i = 0; i < 10 && OpenBox() != nullptr; ++i) {
            if (!OpenBox()->answered()) OpenBox()->GetButton(0);
            driver.Step(Frames(0.5));
        }
    }

    ScopedScreen screen{1080, 1920};
    ScopedRecordingAudio sound;
    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    engine::EventSystem events{driver.runtime()};
    engine::Runtime& rt = driver.runtime();
    game::GameManager* gm = nullptr;
};

}  // namespace flow_test
