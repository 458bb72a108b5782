/*
 * Shared helpers for the data tests: they turn fixture files and literal cells into JSON rows,
 * fill in achievement codes, join the recent log lines and put a progress record in place.
 * FixtureRows builds on ReadFixture and reports a failed parse as a test failure. ScopedRecord
 * sets game::PlayerData::one for its scope, so two of them must not overlap: the inner one's
 * destructor would clear the pointer while the outer one is still in use.
 */
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/AchieveName.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "progress/PlayerData.h"
#include "services/JsonRows.h"
#include "services/Settings.h"

namespace data_test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GUILDHALL_FIXTURES) + "/data/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<services::JsonRows::Row> FixtureRows(const std::string& name) {
    services::JsonRows::Result result = services::JsonRows::Parse(ReadFixture(name));
    // A non-fatal check, because a fatal one can only stand in a function returning void. After a
    // failed parse the caller still gets whatever rows the result holds.
    EXPECT_TRUE(result.ok) << name << ": " << result.error;
    return result.rows;
}

inline services::JsonRows::Row MakeRow(std::initializer_list<std::pair<const char*, const char*>> cells) {
    services::JsonRows::Row row;
    for (const auto& [column, text] : cells)
        row.Set(column, text);
    return row;
}

// The identifiers the achievement fixture carries.
inline void SetTestAchievementCodes(services::Settings& settings) {
    for (int i = 0; i < game::kAchievementCount; ++i) {
        // Padded to two digits, so index 7 gives test.achievement.07.
        std::string code = "test.achievement." + std::string(i < 10 ? "0" : "") + std::to_string(i);
        settings.SetText("gameservices.achievements." + std::string(game::AchieveNameText(i)), code);
    }
}

// A progress record that exists for the life of the object, with the given language.
class ScopedRecord {
public:
    explicit ScopedRecord(int language) {
        // Kept inactive: the record's own start-up (language from the device, sign-in) is not
        // what these tests are about.
        object_ = engine::CreateObject("PlayerData");
        object_->SetActive(false);
        record_ = &object_->AddComponent<game::PlayerData>();
        record_->Language = language;
        game::PlayerData::one = record_;
    }
    ~ScopedRecord() {
        // Cleared before the object is destroyed, so that nothing reading the pointer meets a
        // record that is going away.
        game::PlayerData::one.reset();
        engine::Destroy(object_);
    }
    ScopedRecord(const ScopedRecord&) = delete;
    ScopedRecord& operator=(const ScopedRecord&) = delete;
    game::PlayerData& record() { return *record_; }

private:
    engine::Object* object_ = nullptr;
    game::PlayerData* record_ = nullptr;
};

inline std::string AllLogText() {
    std::string all;
    for (const engine::LogLine& line : engine::Log::Recent())
        all += line.text + "\n";
    return all;
}

}  // namespace data_test
