/*
 * Checks that progress written to real SQLite stores survives from one program run to the next.
 * Each ProgramRun opens the stores in a shared profile folder, installs them over the fakes and
 * creates a PlayerData component; the test saves through the first run and loads through the
 * second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Runtime.h"
#include "progress/PlayerData.h"
#include "services/Services.h"
#include "services/SqlitePreferenceStore.h"
#include "services/SqliteSaveStore.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"

using game::PlayerData;

namespace {

// One run of the program on a profile folder: the real save and preference stores, fakes for
// the rest.
class ProgramRun {
public:
    explicit ProgramRun(const TempFolder& profile)
        : saves_(std::make_shared<services::SqliteSaveStore>(profile / services::SqliteSaveStore::kFileName)),
          preferences_(std::make_shared<services::SqlitePreferenceStore>(
              profile / services::SqlitePreferenceStore::kFileName)) {
        // Starts from the set already installed, so replacing two stores leaves the other services
        // as fakes.
        services::ServiceSet set = services::Services::set();
        set.saves = saves_;
        set.preferences = preferences_;
        services::Services::Install(set);
        engine::Object& object = driver_.runtime().CreateObject("PlayerData");
        record_ = &object.AddComponent<PlayerData>();
        record_->TableSource = [] {
            game::ProgressTables tables;
            tables.heroClassRows = 6;
            tables.memberRows = 4;
            tables.monsterRows = 3;
            tables.achievementTotal = 40;
            tables.members = {{1, 1, 0}, {0, 2, 0}, {1, 3, 0}, {0, 1, 0}};
            tables.defaultName = "길드 마스터";
            return tables;
        };
        record_->SetListLengths(4, 2, 5);
        driver_.Step();
    }

    PlayerData& record() { return *record_; }
    services::SqliteSaveStore& saves() { return *saves_; }

private:
    // Members are destroyed in reverse order, so the driver and the record in it go before the
    // stores and fakes they use.
    testing_support::FakeServices fakes_;
    std::shared_ptr<services::SqliteSaveStore> saves_;
    std::shared_ptr<services::SqlitePreferenceStore> preferences_;
    testing_support::HeadlessDriver driver_;
    // Not owned: the component belongs to the runtime inside driver_.
    PlayerData* record_ = nullptr;
};

TEST(ProgressStoreIntegration, RecordSavedInOneRunLoadsInTheNext) {
    TempFolder profile;
    {
        ProgramRun first(profile);
        // A store that is not on disk would carry nothing into the second run.
        ASSERT_TRUE(first.saves().OnDisk());
        PlayerData& record = first.record();
        record.Initialize();
        EXPECT_EQ(record.Gold, 1000);
        EXPECT_EQ(record.myName, "길드 마스터");
        record.Gold = 31337;
        record.Class = 4;
        record.ClassLevel[4] = 17;
        record.AllGuildLevel[2] = 44;
        record.GuildBox[1] = 2;
        record.GuildStamina[1] = 70;
        record.Language = 0;
        record.Save(true, true, true, false);
        record.SaveEventOpen(1);
        record.SaveLanguage();
        // The name entry's ten-unit name, emoji included, as the options save writes it.
        record.SetUserData("nmyName", "아리아🐉x", false);
    }
    // The first run has left its scope by now, so its stores are released before the same files
    // are opened again.
    ProgramRun second(profile);
    PlayerData& record = second.record();
    // Read before Initialize, so the language must already be loaded when the component starts.
    EXPECT_EQ(record.Language, 0);
    record.Initialize();
    EXPECT_EQ(record.Gold, 31337);
    EXPECT_EQ(record.Class, 4);
    // Level follows the chosen class: Class is 4 and ClassLevel[4] was saved as 17.
    EXPECT_EQ(record.Level, 17);
    EXPECT_EQ(record.AllGuildLevel[2], 44);
    EXPECT_EQ(record.GuildBox[1], 2);
    EXPECT_EQ(record.GuildStamina[1], 70);
    EXPECT_TRUE(record.EventOpen[1]);
    EXPECT_EQ(record.myName, "아리아🐉x");
}

}  // namespace
