#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/AchieveName.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/StringStore_Google.h"
#include "engine/RecordingAudio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"
#include "scenes/MessageBoxTemplate.h"
#include "services/JsonRows.h"
#include "support/CharacterColumns.h"
#include "widgets/MessageBox.h"
#include "widgets/MessageManager.h"

namespace progress_test {

// The game-services identifier the tests give achievement a.
inline std::string AchievementId(int a) {
    return "ach." + std::string(game::AchieveNameText(a));
}

// A hero-class row with the columns the table reads: class name "Class <n>" in every language and
// picture n.
inline services::JsonRows::Row HeroRow(int n) {
    services::JsonRows::Row row = testing_support::BlankCharacterRow();
    const std::string name = "Hero " + std::to_string(n);
    const std::string cls = "Class " + std::to_string(n);
    row.Set("Name", name);
    row.Set("Name_Japanese", name);
    row.Set("Name_English", name);
    row.Set("Class", cls);
    row.Set("Class_Japanese", cls);
    row.Set("Class_English", cls);
    row.Set("Image", std::to_string(n));
    return row;
}

// A notice as it was shown: its title, the texts of its body and its picture number.
struct Notice {
    std::string title;
    std::string body;
};

// A progress record in a main scene: a game manager (on an inactive object, so that its own
// start-up stays out of the way) with the text table, the hero-class table, the message box
// service, a guild hall with its status texts, the achievement mark and a recording audio player.
class MainSceneRecord : public ProgressTest {
protected:
    MainSceneRecord() {
        engine::Audio::Install(&audio);
        for (int a = 0; a < game::kAchievementCount; ++a)
            services.settings().SetText("gameservices.achievements." + std::string(game::AchieveNameText(a)),
                                        AchievementId(a));

        engine::Runtime& rt = driver.runtime();
        texts = &rt.CreateObject("TextData").AddComponent<game::StringStore_Google>();
        EXPECT_TRUE(texts->LoadContent(game::ContentFile::TextData));
        game::StringStore_Google::one = texts;

        heroes = &rt.CreateObject("HeroCharaData").AddComponent<game::CharacterData>();
        heroes->autoUpdate = false;
        std::vector<services::JsonRows::Row> rows{HeroRow(0)};  // the sheet's row 0 is never read
        for (int n = 0; n < tables.heroClassRows; ++n)
            rows.push_back(HeroRow(n));
        EXPECT_TRUE(heroes->SetCharacterData(rows, false));

        engine::Object& canvas = rt.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        messages = &game::AddMessageService(canvas);

        engine::Object& hallObject = rt.CreateObject("GuildMenu");
        hall = &hallObject.AddComponent<game::GuildMenu>();
        hall->Gold = &rt.CreateObject("Gold", &hallObject).AddComponent<engine::Text>();
        hall->Smite = &rt.CreateObject("Smite", &hallObject).AddComponent<engine::Text>();

        alarm = &rt.CreateObject("AchievementAlarm");
        alarm->SetActive(false);

        engine::Object& managerObject = rt.CreateObject("GameManager");
        managerObject.SetActive(false);
        manager = &managerObject.AddComponent<game::GameManager>();
        game::GameManager::one = manager;
        manager->myMessage = messages;
        manager->HeroCharaData = heroes;
        manager->myGuildMenu = hall;
        manager->AchievementAlarm = alarm;
        for (int clip = 0; clip < 36; ++clip)
            manager->AudioClips.push_back("clip" + std::to_string(clip) + ".ogg");
    }
    ~MainSceneRecord() override { engine::Audio::Install(nullptr); }

    // A record that has loaded the progress, in English.
    game::PlayerData& Record() {
        game::PlayerData& record = NewRecord();
        record.Language = 1;
        record.Initialize();
        audio.Clear();
        return record;
    }

    int Sounds(int clip) const {
        return static_cast<int>(audio.Count(engine::RecordingAudio::Call::Kind::PlayClip, clip));
    }

    // Every notice shown from now on, each closed with OK once it has grown, until none is left.
    std::vector<Notice> DrainNotices() {
        std::vector<Notice> shown;
        for (int round = 0; round < 100; ++round) {
            driver.Step(30);  // a waiting request retries every half second
            game::MessageBox* box = messages->openBox();
            if (box == nullptr) break;
            Notice notice;
            notice.title = box->TitleText ? box->TitleText->text() : std::string();
            for (engine::Text* text : box->object().GetComponentsInChildren<engine::Text>()) {
                if (text != box->TitleText.get()) notice.body += text->text();
            }
            shown.push_back(notice);
            box->GetButton(0);
        }
        return shown;
    }

    // The achievements reported so far, as "identifier@percent".
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (const auto& report : services.gameServices().ProgressReports())
            out.push_back(report.achievementId + "@" + std::to_string(report.percent));
        return out;
    }

    engine::RecordingAudio audio;
    game::StringStore_Google* texts = nullptr;
    game::CharacterData* heroes = nullptr;
    game::MessageManager* messages = nullptr;
    game::GuildMenu* hall = nullptr;
    engine::Object* alarm = nullptr;
    game::GameManager* manager = nullptr;
};

}  // namespace progress_test
