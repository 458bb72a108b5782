/*
 * Reads and checks the achievement table. Start registers the table and begins an import if the
 * rows are not there yet; ReadRow then fills one row from the sheet, and CheckRows judges the
 * whole set. A set passes only with one row per achievement, in order, each carrying the
 * identifier the settings hold for it.
 */
#include "data/AchievementData.h"

#include "engine/Runtime.h"
#include "services/Services.h"

namespace game {

engine::Ref<AchievementData> AchievementData::one;

std::string AchievementData::AchieveCode(int achievement) {
    const std::string_view name = AchieveNameText(achievement);
    if (name.empty()) {
        // The number is part of the log key, so each bad number gets its own warning.
        engine::Log::Once(engine::LogLevel::Warning, "AchieveCode " + std::to_string(achievement),
                          "No achievement " + std::to_string(achievement));
        return {};
    }
    // Without installed services there are no settings to read; unlike a bad number, this is not
    // logged.
    if (!services::Services::Installed()) return {};
    return services::Services::settings().GetText("gameservices.achievements." + std::string(name));
}

std::array<std::string, kAchievementCount> AchievementData::AchieveCodes() {
    std::array<std::string, kAchievementCount> codes;
    for (int i = 0; i < kAchievementCount; ++i)
        codes[static_cast<std::size_t>(i)] = AchieveCode(i);
    return codes;
}

void AchievementData::Start() {
    engine::DontDestroyOnLoad(object());
    one = this;
    if (autoUpdate && !loadOK) DoConnect();
}

void AchievementData::ReadRow(SheetRowReader& r, int k, AchievementSet& row) const {
    row.index = k;
    row.Name = r.Text("Name");
    row.Code = r.Text("Code");
    row.Gold = r.Int("Gold");
    // Zero is a valid reward; only a negative one is reported.
    r.Check(row.Gold >= 0, "Gold", "negative reward");
    // The sheet may name the achievement it means; it must be the one of its place.
    if (r.Has("AchieveName") && k < kAchievementCount) {
        // Rows past the last achievement skip this test, as they have no name to compare;
        // CheckRows refuses them by count.
        r.Check(r.Text("AchieveName") == AchieveNameText(k), "AchieveName",
                "row " + std::to_string(k) + " must be " + std::string(AchieveNameText(k)));
    }
}

bool AchievementData::CheckRows(const std::vector<AchievementSet>& rows, std::string& why) const {
    // Must come first: the loop below indexes codes by row, and codes has exactly
    // kAchievementCount entries.
    if (rows.size() != static_cast<std::size_t>(kAchievementCount)) {
        why = std::to_string(rows.size()) + " achievements instead of " + std::to_string(kAchievementCount);
        return false;
    }
    const std::array<std::string, kAchievementCount> codes = AchieveCodes();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k].Code != codes[k]) {
            // Names the first mismatch only, with both codes, so that the sheet or the setting can
            // be corrected.
            why = "achievement " + std::to_string(k) + " (" +
                  std::string(AchieveNameText(static_cast<int>(k))) + ") has the code \"" + rows[k].Code +
                  "\" instead of \"" + codes[k] + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace game
