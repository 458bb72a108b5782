#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"

namespace progress_test {

inline engine::DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return *engine::DateTime::FromParts(y, mo, d, h, mi, s);
}

// A local copy as the store keeps it: stamped and scrambled with the stamp text.
inline std::string LocalText(const std::string& value, engine::DateTime stamp) {
    const std::string text = stamp.ToString();
    return game::StampedValue::Compose(text, game::Vavevuroz::g1::Encrypt(value, text));
}

// A cloud copy: stamped, plain.
inline std::string CloudText(const std::string& value, engine::DateTime stamp) {
    return game::StampedValue::Compose(stamp.ToString(), value);
}

struct Decoded {
    std::string value;
    engine::DateTime stamp;
};

// Services, a headless runtime on a fake clock (2026-01-05 12:00:00, local time equal to UTC) and
// progress records over a small set of tables.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        tables.heroClassRows = 8;
        tables.memberRows = 6;
        tables.monsterRows = 5;
        tables.achievementTotal = 40;
        tables.members = {{1, 1, 0}, {0, 3, 10}, {1, 5, -20}, {0, 1, 0}, {0, 2, 0}, {1, 10, 300}};
        tables.defaultName = "Guild Master";
        services.settings().SetText("backend.title_id", "guildhall-test");
        services.settings().SetText("gameservices.leaderboard.dungeon", "board.dungeon");
    }

    // A started record on an object of its own.
    game::PlayerData& NewRecord() {
        engine::Object& object = driver.runtime().CreateObject("PlayerData");
        game::PlayerData& record = object.AddComponent<game::PlayerData>();
        record.TableSource = [this] { return tables; };
        record.SetListLengths(4, 3, 5);
        driver.Step();
        return record;
    }

    // Signs in to the fake back-end and gives the record the account, without the sign-in flow.
    void SignIn(game::PlayerData& record) {
        services.backend().SignInWithDevice("device-for-tests", true, nullptr);
        record.BackendId = *services.backend().SignedInPlayer();
        engine::MainThread::Clear();
    }

    std::optional<Decoded> Local(const std::string& key) {
        std::optional<std::string> text = services.saves().Load(key);
        if (!text) return std::nullopt;
        std::optional<game::StampedValue> stamped = game::StampedValue::Parse(*text);
        if (!stamped) return std::nullopt;
        std::optional<std::string> value =
            game::Vavevuroz::g1::TryDecrypt(stamped->payload, stamped->stampText);
        if (!value) return std::nullopt;
        return Decoded{*value, stamped->stamp};
    }

    std::string LocalValue(const std::string& key) {
        std::optional<Decoded> d = Local(key);
        return d ? d->value : std::string("<none>");
    }

    void Answer() { driver.Step(); }

    testing_support::FakeServices services;
    testing_support::HeadlessDriver driver;
    game::ProgressTables tables;
};

}  // namespace progress_test
