// The progress reset: the game starts over.

#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "progress/MainSceneLinks.h"
#include "progress/PlayerData.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "services/Services.h"

namespace game {

using engine::Log;

namespace {

constexpr int kMainScene = 1;
constexpr int kClassesOpenAtStart = 5;

std::string NumberedKey(const char* prefix, std::size_t index) {
    return prefix + std::to_string(index);
}

}  // namespace

void PlayerData::ResetSave() {
    if (!initialized) {
        Log::Warning("Progress: the reset waits for the progress to be loaded");
        return;
    }
    if (reset_.IsRunning()) {
        Log::Info("Progress: a reset is already under way");
        return;
    }
    // Neither a conversion of the older layout nor the values it converted may come back over the
    // reset: the conversion stops, its marker goes, and a later load reads instead of saving.
    if (ConversionRunning()) StopRoutine(conversion_);
    if (HasLegacyMarker()) services::Services::saves().Delete("Class");
    Converted = false;

    AchieveResetOK = false;
    MaxLevelOfAll = 0;

    services::PreferenceStore& prefs = services::Services::preferences();
    for (const std::string_view key : {std::string_view("OpeningScene"), std::string_view("ProposeCount")}) {
        if (prefs.HasKey(key)) prefs.DeleteKey(key);
    }
    prefs.Save();

    {
        SaveBatch batch;
        WriteResetKeys(false);
        // Through the achievements screen, which hands the platform's answer back to this record;
        // outside the main scene straight to the platform.
        if (GameManager* gm = GameManager::one.get(); gm != nullptr && gm->myAchieveMenu) {
            gm->myAchieveMenu->ResetAchievements();
        } else {
            engine::Ref<PlayerData> self(this);
            services::Services::gameServices().ResetAllAchievements([self](bool success) {
                if (self) self->ResetAchievements(success);
            });
        }
        WriteResetKeys(true);
    }
    // The record takes the new values at once, so that a save made while the screen is dark writes
    // them and not the old progress.
    Load();
    UploadData();
    reset_ = StartRoutine(WaitForReset());
}

void PlayerData::WriteResetKeys(bool classPart) {
    ForgetStoredRoster();
    services::SaveStore& store = services::Services::saves();
    // Only keys that exist are written; a missing key gets its default at the next start.
    auto put = [&store, this](const std::string& key, std::string_view value, bool deviceOnly) {
        if (store.Exists(key)) SetUserData(key, value, deviceOnly);
    };
    const std::string True = engine::text::BoolText(true);
    const std::string False = engine::text::BoolText(false);

    if (!classPart) {
        for (std::size_t a = 0; a < RecentStage.size(); ++a) {
            put(NumberedKey("nStage_", a), "0", false);
            put(NumberedKey("nNoticedArea_", a), a == 0 ? True : False, false);
        }
        put("nAreaOpen", "1", false);
        put("nMaxLevel", std::to_string(kBaseMaxLevel), false);
        for (std::size_t c = 0; c < ClassMaster.size(); ++c)
            put(NumberedKey("nClassMaster_", c), False, false);
        put("nBestDungeon", "0", false);
        put("nBestScore", "0", false);
        for (std::size_t e = 0; e < EventOpen.size(); ++e)
            put(NumberedKey("nTutorialOpen_", e), False, false);
        put("nParty_3_Open", False, true);
        put("nParty_4_Open", False, true);
        put("nAskedRate", "0", true);
        put("nRecentArea", "0", true);
        for (const char* kill :
             {"nKilledGoblin", "nKilledOrc", "nKilledBeast", "nKilledSlime", "nKilledUndead", "nKilledDemon"})
            put(kill, "0", true);
        put("nGold", "1000", false);
        put("nCharacterToken", "0", false);
        put("nmyName", "???", false);
        put("nClass", "0", true);
        return;
    }

    const ProgressTables tables = Tables();
    for (std::size_t c = 0; c < ClassLevel.size(); ++c)
        put(NumberedKey("nClassLv_", c), c < static_cast<std::size_t>(kClassesOpenAtStart) ? "1" : "0",
            false);
    for (std::size_t i = 0; i < ShopPurchase.size(); ++i)
        put(NumberedKey("nPurchase_", i), "0", false);
    for (std::size_t slot = 0; slot < GuildBox.size(); ++slot)
        put(NumberedKey("nGuildBox_", slot), "-1", true);
    for (int row = 0; row < tables.memberRows; ++row) {
        const MemberStart start = tables.Member(row);
        put(NumberedKey("nNPC_", static_cast<std::size_t>(row)),
            std::to_string(RecordCodes::NpcRecordCode(start.Join, start.basicLevel, start.basicFaction)),
            false);
    }
    for (int row = 0; row < tables.monsterRows; ++row)
        put(NumberedKey("nMob_", static_cast<std::size_t>(row)), "0", true);
    put("nLevel", "1", false);
    put("nEngagedNPC", "-1", false);
    put("Kicked", "0", false);
    put("nSmite", std::to_string(RecordCodes::SmiteCode(0, 5, 5)), false);
    const engine::DateTime now = engine::Clock::Now();
    put("ntimeUpdateGuild", now.AddMinutes(15).ToString(), false);
    put("ntimeRefillSmite", now.AddMinutes(5).ToString(), false);
    for (std::size_t b = 0; b < BuffTime.size(); ++b)
        put(NumberedKey("nBuffTime_", b), now.ToString(), false);
}

engine::Routine PlayerData::WaitForReset() {
    main_scene::FadeIn(1.0f);
    // Real seconds, so that a stopped game clock cannot hold the reset either.
    for (int waited = 0;; ++waited) {
        if (AchieveResetOK && dicData.empty()) break;
        if (waited >= kResetWaitSeconds) {
            std::string missing;
            if (!AchieveResetOK) missing = "the achievement reset did not answer";
            if (!dicData.empty()) {
                if (!missing.empty()) missing += " and ";
                missing += std::to_string(dicData.size()) + " values could not be sent to the cloud copy";
            }
            Log::Warning("Progress reset: " + missing + " within " + std::to_string(kResetWaitSeconds) +
                         " s; the main scene is loaded with the reset progress");
            break;
        }
        UploadData();
        co_await engine::WaitRealSeconds(1.0);
    }
    AchieveResetOK = false;
    engine::LoadScene(kMainScene);
}

}  // namespace game
