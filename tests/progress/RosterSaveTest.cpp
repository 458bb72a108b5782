#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"
#include "progress/RecordCodes.h"

using game::PlayerData;
using progress_test::At;
using progress_test::CloudText;

namespace {

// The whole roster's save (SaveGuildBox(-1)) over a hall whose slot s shows member row s, after
// this record stored the roster once: only values that changed since are written again.
class RosterSave : public progress_test::ProgressTest {
public:
    services::FakeSaveStore& Store() { return services.saves(); }

protected:
    RosterSave() {
        engine::Object& managerObject = driver.runtime().CreateObject("GameManager");
        game::GameManager& manager = managerObject.AddComponent<game::GameManager>();
        game::GameManager::one = &manager;
        game::GuildMenu& hall = managerObject.AddComponent<game::GuildMenu>();
        hall.SetEnabled(false);  // only its slots are read here
        manager.myGuildMenu = &hall;
        hall.GuildCharacters.resize(5);
        for (int s = 0; s < 5; ++s)
            hall.GuildCharacters[s].setIndex = s;
    }

    PlayerData& StoredOnce() {
        PlayerData& record = NewRecord();
        record.Initialize();
        for (int s = 1; s < 5; ++s)
            record.GuildBox[s] = s;
        record.SaveGuildBox(-1);
        driver.clock().AdvanceMinutes(5);
        return record;
    }

    static std::vector<std::string> RosterKeys() {
        std::vector<std::string> keys;
        for (int s = 1; s < 5; ++s) {
            keys.push_back("nGuildBox_" + std::to_string(s));
            keys.push_back("nNPC_" + std::to_string(s));
        }
        return keys;
    }
    // Every roster key's stored text, byte for byte.
    std::map<std::string, std::optional<std::string>> StoredTexts() {
        std::map<std::string, std::optional<std::string>> texts;
        for (const std::string& key : RosterKeys())
            texts[key] = services.saves().Load(key);
        return texts;
    }
    // The roster keys whose stamp is now (5 minutes after the first save).
    std::vector<std::string> StampedNow() {
        std::vector<std::string> keys;
        for (const std::string& key : RosterKeys())
            if (Local(key) && Local(key)->stamp == At(2026, 1, 5, 12, 5)) keys.push_back(key);
        return keys;
    }
};

TEST_F(RosterSave, OnlyChangedValuesAreWrittenTheRestKeepTheirBytesAndStamps) {
    PlayerData& record = StoredOnce();
    ASSERT_EQ(Local("nNPC_2")->stamp, At(2026, 1, 5, 12));
    std::map<std::string, std::optional<std::string>> before = StoredTexts();
    const int writes = services.saves().WriteCount();

    record.AllGuildLevel[2] += 7;
    record.GuildStamina[4] = 33;
    record.SaveGuildBox(-1);

    EXPECT_EQ(services.saves().WriteCount(), writes + 2);
    EXPECT_EQ(StampedNow(), (std::vector<std::string>{"nNPC_2", "nGuildBox_4"}));
    EXPECT_EQ(LocalValue("nNPC_2"),
              std::to_string(game::RecordCodes::NpcRecordCode(record.AllGuildJoin[2], record.AllGuildLevel[2],
                                                              record.AllGuildFaction[2])));
    EXPECT_EQ(LocalValue("nGuildBox_4"), std::to_string(game::RecordCodes::GuildSlotCode(4, 33)));
    std::map<std::string, std::optional<std::string>> after = StoredTexts();
    for (const char* key : {"nGuildBox_4", "nNPC_2"}) {
        before.erase(key);
        after.erase(key);
    }
    EXPECT_EQ(after, before) << "an unchanged value keeps its stored bytes";

    // Nothing changed: nothing is written, not even an empty stamp refresh.
    record.SaveGuildBox(-1);
    EXPECT_EQ(services.saves().WriteCount(), writes + 2);
}

TEST_F(RosterSave, OnlyChangedValuesAreQueuedForTheCloud) {
    PlayerData& record = NewRecord();
    record.Initialize();
    SignIn(record);
    record.useCloudSave = 2;
    for (int s = 1; s < 5; ++s)
        record.GuildBox[s] = s;
    record.SaveGuildBox(-1);
    record.UploadData();
    const std::size_t sent = services.backend().WrittenBatches().size();
    ASSERT_TRUE(record.dicData.empty());

    record.AllGuildFaction[3] = 250;
    record.SaveGuildBox(-1);
    ASSERT_EQ(services.backend().WrittenBatches().size(), sent + 1);
    const std::map<std::string, std::string>& batch = services.backend().WrittenBatches().back();
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_EQ(batch.begin()->first, "nNPC_3");
}

// Wherever the store may not hold what the record wrote, or holds something else under a roster
// key, the next roster save writes those values again, so no change is lost.
struct ForgetCase {
    const char* name;
    void (*between)(RosterSave&, PlayerData&);
    bool everything;  // every roster value is written again, else only member row 1's

    friend void PrintTo(const ForgetCase& c, std::ostream* os) { *os << c.name; }
};

class RosterSaveForgets : public RosterSave, public ::testing::WithParamInterface<ForgetCase> {};

TEST_P(RosterSaveForgets, WhatTheStoreMayNotHold) {
    PlayerData& record = StoredOnce();
    GetParam().between(*this, record);
    record.SaveGuildBox(-1);
    const std::vector<std::string> expected =
        GetParam().everything ? RosterKeys() : std::vector<std::string>{"nNPC_1"};
    EXPECT_EQ(StampedNow(), expected);
    for (int s = 1; s < 5; ++s) {
        EXPECT_EQ(LocalValue("nNPC_" + std::to_string(s)),
                  std::to_string(game::RecordCodes::NpcRecordCode(
                      record.AllGuildJoin[s], record.AllGuildLevel[s], record.AllGuildFaction[s])))
            << s;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RosterSaveForgets,
                         ::testing::Values(ForgetCase{"FailedBatch",
                                                      [](RosterSave& t, PlayerData& r) {
                                                          r.AllGuildLevel[1] += 1;
                                                          t.Store().FailNextCommit();
                                                          r.SaveGuildBox(-1);
                                                      },
                                                      true},
                                           ForgetCase{"RefusedSingleWrite",
                                                      [](RosterSave& t, PlayerData& r) {
                                                          r.AllGuildLevel[1] += 1;
                                                          t.Store().FailWrites(true);
                                                          r.SaveNPC(1);
                                                          t.Store().FailWrites(false);
                                                      },
                                                      false},
                                           ForgetCase{"CloudValueTakenByTheMerge",
                                                      [](RosterSave&, PlayerData& r) {
                                                          r.OnlineData = std::map<std::string, std::string>{
                                                              {"nNPC_1",
                                                               CloudText("2000077", At(2026, 1, 5, 12, 1))}};
                                                          ASSERT_EQ(r.getValue("nNPC_1"), "2000077");
                                                          r.OnlineData.reset();
                                                      },
                                                      false},
                                           ForgetCase{"StoreKeptInMemory",
                                                      [](RosterSave& t, PlayerData& r) {
                                                          t.Store().KeepInMemory();
                                                          r.SaveGuildBox(-1);
                                                      },
                                                      true}),
                         [](const ::testing::TestParamInfo<ForgetCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
