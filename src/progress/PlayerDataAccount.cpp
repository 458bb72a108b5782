// Start-up of the progress store and the account sign-in.

#include "progress/PlayerData.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "battle/Character.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "services/Services.h"

namespace game {

using engine::Log;

namespace {

// Japanese 2, Korean 0, any other language English 1.
int LanguageFromDevice(const services::DeviceLanguage& language) {
    if (language.name == "Japanese" || language.code == "ja") return 2;
    if (language.name == "Korean" || language.code == "ko") return 0;
    return 1;
}

int PrefIntOrWrite(services::PreferenceStore& prefs, std::string_view key, int fallback) {
    if (prefs.HasKey(key)) return prefs.GetInt(key, fallback);
    prefs.SetInt(key, fallback);
    return fallback;
}

float PrefFloatOrWrite(services::PreferenceStore& prefs, std::string_view key, float fallback) {
    if (prefs.HasKey(key)) return prefs.GetFloat(key, fallback);
    prefs.SetFloat(key, fallback);
    return fallback;
}

// A fresh account has no cloud copy to read; an existing one's copy is fetched.
void TakeAccountData(PlayerData& record, bool newlyCreated) {
    if (newlyCreated) {
        Log::Info("(new account)");
        record.UserDataLoaded = true;
    } else {
        Log::Info("(existing account)");
        record.GetUserData();
    }
}

}  // namespace

// ================================================================ start-up and account sign-in

void PlayerData::Awake() {
    if (services::Services::Installed())
        leaderboardID = services::Services::settings().GetText("gameservices.leaderboard.dungeon");
}

void PlayerData::Start() {
    engine::DontDestroyOnLoad(object());
    one = this;

    initialized = false;
    UserDataLoaded = false;
    LoginResult = 0;
    NowScore = 0;
    BackendAuthenticated = false;
    TryingBackendLogin = false;

    services::PreferenceStore& prefs = services::Services::preferences();
    const services::DeviceLanguage deviceLanguage = services::Services::device().Language();
    Language = PrefIntOrWrite(prefs, "Language", LanguageFromDevice(deviceLanguage));
    Log::Info("Device language: " + deviceLanguage.name);
    Log::Info("Language: " + std::to_string(Language));

    StartGameServices();

    useCloudSave = PrefIntOrWrite(prefs, "useCloudSave", 1);
    tiltEnable = PrefIntOrWrite(prefs, "tiltEnable", 1) > 0;
    MusicVolume = PrefFloatOrWrite(prefs, "MusicVolume", 1.0f);
    SoundVolume = PrefFloatOrWrite(prefs, "SoundVolume", 1.0f);
    prefs.Save();

    services::Services::backend().SetTitleId(services::Services::settings().GetText("backend.title_id"));
    dicCount = 0;

    if (services::Services::device().Reachability() != services::NetworkReachability::NotReachable) {
        NetworkConnected = true;
    } else {
        // The line the game has always written; an offline start is a state the game runs on (the
        // local store alone), not a fault.
        Log::Info("Error. Check internet connection!");
        NetworkConnected = false;
        LoginProcessOK = true;
        StartRoutine(WaitLoginDevice());
    }
}

void PlayerData::StartGameServices() {
    // The platform of the game services is set up by the service itself; only the sign-in is ours.
    std::weak_ptr<services::GameServices> platform = services::Services::set().gameServices;
    services::Services::gameServices().Authenticate([platform](bool success) {
        if (!success) {
            Log::Warning("Game services authentication failed");
            return;
        }
        std::shared_ptr<services::GameServices> live = platform.lock();
        Log::Info("Welcome " + (live ? live->UserName() : std::string()));
    });
}

void PlayerData::LoginDevice() {
    if (TryingBackendLogin || BackendAuthenticated) return;
    TryingBackendLogin = true;
    engine::Ref<PlayerData> self(this);
    // The device identifier goes to the service only; it is never logged or shown.
    services::Services::backend().SignInWithDevice(
        services::Services::device().DeviceId(), true, [self](const services::SignInResult& result) {
            if (!self) return;
            PlayerData& record = *self;
            if (!result.Ok()) {
                record.LoginResult = -100;
                record.TryingBackendLogin = false;
                Log::Warning("Error logging in player with custom ID:");
                Log::Warning(result.error->message);
                record.StartRoutine(record.WaitLoginDevice());
                return;
            }
            record.BackendId = result.playerId;
            Log::Info("Back-end account: " + record.BackendId);
            record.LoginResult = 100;
            record.CScode = result.playerId;
            record.BackendAuthenticated = true;
            record.TryingBackendLogin = false;
            if (record.useCloudSave == 0)
                record.useCloudSave = PrefIntOrWrite(services::Services::preferences(), "useCloudSave", 1);
            TakeAccountData(record, result.newlyCreated);
        });
}

engine::Routine PlayerData::WaitLoginDevice() {
    for (;;) {
        if (services::Services::device().Reachability() != services::NetworkReachability::NotReachable) {
            if (!BackendAuthenticated) LoginDevice();
            co_return;
        }
        co_await engine::WaitSeconds(30.0);
    }
}

void PlayerData::newID(std::string ID, std::string Pass) {
    engine::Ref<PlayerData> self(this);
    services::Services::backend().RegisterWithEmail(std::move(ID), std::move(Pass), std::nullopt,
                                                    [self](const services::RegisterResult& result) {
                                                        if (!self) return;
                                                        if (!result.Ok()) {
                                                            self->LoginResult = -2;
                                                            Log::Warning("Error register ID");
                                                            Log::Warning(result.error->message);
                                                            return;
                                                        }
                                                        self->BackendId = result.playerId;
                                                        Log::Info("Back-end account: " + self->BackendId);
                                                        self->LoginResult = 2;
                                                    });
}

void PlayerData::Login(std::string ID, std::string Pass) {
    engine::Ref<PlayerData> self(this);
    services::Services::backend().SignInWithEmail(
        std::move(ID), std::move(Pass), [self](const services::SignInResult& result) {
            if (!self) return;
            PlayerData& record = *self;
            if (!result.Ok()) {
                record.LoginResult = -1;
                Log::Warning("Error logging in player with Email ID:");
                Log::Warning(result.error->message);
                return;
            }
            record.BackendId = result.playerId;
            Log::Info("Back-end account: " + record.BackendId);
            record.LoginResult = 1;
            TakeAccountData(record, result.newlyCreated);
        });
}

void PlayerData::ResetPass(std::string ID) {
    engine::Ref<PlayerData> self(this);
    services::Services::backend().SendRecoveryMail(std::move(ID),
                                                   [self](const services::BackendStatus& status) {
                                                       if (!self) return;
                                                       if (status.Ok()) {
                                                           self->LoginResult = 1000;
                                                           return;
                                                       }
                                                       self->LoginResult = -1000;
                                                       Log::Warning("Error logging in player with Email ID:");
                                                       Log::Warning(status.error->message);
                                                   });
}

void PlayerData::UpdateUserName(std::string newName) {
    if (!CloudAllowed()) return;
    myName = newName;
    if (GameManager::one && GameManager::one->myGuildMenu)
        GameManager::one->myGuildMenu->UpdateGuildHeroText(0);
    services::Services::backend().UpdateDisplayName(
        std::move(newName), [](const services::DisplayNameResult& result) {
            if (result.Ok()) {
                Log::Info("User Display Name Updated: " + result.displayName);
            } else {
                Log::Warning("User Display Name Updated Failed");
            }
        });
}

}  // namespace game
