#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/AchieveName.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progress/ProgressTables.h"

namespace game {

// The progress record: the player's progress and settings for the whole run, created with the
// start scene and kept across scene loads.
//
// Every progress value is kept twice, as a stamped value under the same key: scrambled in the
// device's save store and plain in the back-end's user data. Writes are stored locally at once
// and queued for the cloud; loading merges the two copies value by value, the later stamp winning.
class PlayerData : public engine::Component {
public:
    PlayerData();

    // The shared instance; reads as null while no progress record exists.
    static engine::Ref<PlayerData> one;
    static constexpr int kBaseMaxLevel = 200;

    // ---- Settings, mirrored in the device preference store.
    int Language = 0;  // LanguageCode: Korean 0, English 1, Japanese 2
    // CloudSaveMode: 0 no cloud copy, 1 only on a local-area network, 2 on any network; any other
    // value counts as 0. In every mode only while signed in.
    int useCloudSave = 2;
    bool tiltEnable = true;
    float MusicVolume = 1.0f;
    float SoundVolume = 1.0f;

    // ---- Account.
    int LoginResult = 0;  // LoginResultCode of the last answered account operation
    bool LoginProcessOK = false;
    bool NetworkConnected = false;
    bool BackendAuthenticated = false;
    bool TryingBackendLogin = false;
    std::string BackendId;  // empty while not signed in
    std::string CScode;     // the support code: the account of the last device sign-in
    std::string leaderboardID;

    // ---- Store and cloud mirror.
    std::map<std::string, std::string> dicData;  // the cloud queue: key to plain stamped value
    int dicCount = 0;                            // new keys queued since the last send
    bool uploadingData = false;
    // The cloud copy as last fetched, key to stamped value; absent until a fetch returns data.
    std::optional<std::map<std::string, std::string>> OnlineData;
    bool UserDataLoaded = false;
    bool Converted = false;  // the older layout was converted in this run
    bool initialized = false;

    // ---- Hero classes (lists per hero-class row).
    int Class = 0;
    std::vector<bool> ClassOpen;
    std::vector<int> ClassLevel;
    std::vector<int> ClassExp;
    std::vector<bool> ClassMaster;  // masteries of the temple, saved as "nClassMaster_<class>"
    int Level = 0;
    int nowExp = 0;
    int nextExp = 100;
    // The level cap; the temple's rebirth raises it by 10 and it is saved as "nMaxLevel".
    int MaxLevel = kBaseMaxLevel;
    int MaxLevelOfAll = 0;
    int SumHero = 0;
    int SumLevel = 0;

    // ---- Purse.
    int Gold = 0;
    int CharacterToken = 0;
    std::vector<int> ShopPurchase = std::vector<int>(3, 0);  // 0 buff shop, 1 guild master, 2 smite
    std::vector<engine::DateTime> BuffTime;                  // ShopBuff 0 to 5: local expiry times

    // ---- Roster (lists per roster slot) and guild members (lists per guild-member row).
    std::vector<int> GuildBox;  // member row shown in the slot, -1 none; slot 0 is the own hero
    std::vector<int> GuildStamina;
    std::vector<int> AllGuildJoin;
    std::vector<int> AllGuildLevel;
    std::vector<int> AllGuildFaction;
    int EngagedNPC = -1;
    int Kicked = 0;
    int SumGuild = 0;
    engine::DateTime timeToUpdateGuild;
    bool Party_3_Open = false;
    bool Party_4_Open = false;

    // ---- Campaign (lists per campaign area, per story event).
    int RecentArea = 0;
    std::vector<int> RecentStage;
    std::vector<int> StageLimit;
    int AreaOpen = 1;
    std::vector<bool> NoticeAreaOpen;
    std::vector<bool> EventOpen;
    int DungeonLevel = 0;
    int MaxDungeonLevel = 0;
    int NowScore = 0;
    int MaxScore = 0;
    int AskedRate = 0;

    // ---- Records.
    std::vector<int> AllMobKilled;  // per monster row
    int KilledGoblin = 0;
    int KilledOrc = 0;
    int KilledBeast = 0;
    int KilledSlime = 0;
    int KilledUndead = 0;
    int KilledDemon = 0;
    std::vector<bool> Rewarded;  // per AchieveName

    // ---- Smite.
    int SmiteLevel = 0;
    int nowSmite = 0;
    int maxSmite = 0;
    int SmiteDamage = 0;
    engine::DateTime timeToRefillSmite;

    // ---- Profile.
    std::string myName;

    // ---- Progress reset.
    // The achievement reset has answered; the reset's wait ends on it.
    bool AchieveResetOK = false;

    // Where the record learns the table sizes; set with the content. Without it the record's own
    // list lengths stand for the row counts.
    std::function<ProgressTables()> TableSource;

    // Sizes the content-sized lists: areas (RecentStage, StageLimit, NoticeAreaOpen), story
    // events (EventOpen) and roster slots (GuildBox, GuildStamina).
    void SetListLengths(int areas, int storyEvents, int rosterSlots);

    // ---- Stamped store and cloud mirror.
    // "!" + stamp + "[/]" + value: stamped now (UTC) or with the smallest date-time, the value
    // scrambled with the stamp text as key or plain.
    static std::string TimeStamp(std::string_view value, bool isNow, bool Crypt);
    void SetDefaultData(const std::string& key, std::string_view value);
    void SetUserData(const std::string& key, std::string_view value, bool LocalOnly);
    void UpdateUserData(const std::string& key, std::string_view value);
    // UpdateUserData with the stamp text already taken.
    void UpdateUserData(const std::string& key, std::string_view value, const std::string& stampText);
    void UploadData();
    void GetUserData();
    // The merged value of Key (empty when neither copy holds one).
    std::string getValue(const std::string& Key);
    // Whether the cloud copy may be used now: signed in and the network the mode asks for.
    bool CloudAllowed() const;

    // ---- Loading and saving.
    void Initialize();
    void Load();
    void Save(bool SaveMe, bool SaveGuild, bool SaveStage, bool SaveETC);
    void SavePlayer();
    void SaveGuildBox(int index);
    void SaveGuildBoxOne(int index);
    // Forgets which roster values this record stored, so that the next roster save writes every
    // one: for wherever the store may not hold what was written (a failed write or batch) or got
    // those keys from another writer.
    void ForgetStoredRoster() { rosterStored_.clear(); }
    void SaveNPC(int index);
    void SaveParty();
    void SaveSmite();
    void SaveStage();
    void SaveAreaNoticed(int i);
    void SaveAreaOpen();
    void SaveEventOpen(int i);
    void SavePartyMaxNoticed(int i);
    void SaveAskedRate(int i);
    void SaveMobKilled(int num);
    void SaveBuff(int i);
    void SaveLanguage();
    // The temple's paid benefits: the raised level cap and the masteries.
    void SaveTemple();
    void CheckCharaCount();
    void SetSmiteDamage();

    // The one-time conversion of the older save layout; started by Initialize.
    engine::Routine Convert();

    // ---- Gold, smite, experience and levels. Each change is stored, sent to the cloud copy at
    // once and shown in the status read-outs. Gold and counters saturate at the int range.
    bool HaveGold(int num) const;
    // False, changing nothing, when less than num is held (or num is negative).
    bool ConsumeGold(int num);
    // num may be negative; the gold never falls below 0.
    void GetGold(int num);
    void GetCash(int num);
    // The points actually added when the caller asks for the shortfall or for 3; 0 outside the main
    // scene.
    int GetSmite(int num);
    // Makes hero class index the current one, resolving pending level-ups; stores nothing.
    void ResetExp(int index);
    void GetExp(int num);
    // Experience for a class that need not be the current one.
    void GetExp(int classNum, int num);
    void GetLevel(int num);
    void GetLevel(int classNum, int num);
    void ResetClassOpen();

    // ---- Achievement, kill-count and leaderboard reports.
    void SetAchieveMent(AchieveName Achieve);
    void AddAchieveMent(AchieveName Achieve, float value);
    // Type: MonsterFamily 1 goblin, 2 orc, 3 beast, 4 undead, 5 slime, 6 demon.
    void SaveKill(int Type);
    void SaveAchievementReward();
    // The platform's answer to the achievement reset: the reward flags are cleared only when it
    // succeeded, so a reward cannot be claimed twice.
    void ResetAchievements(bool success);
    void SaveDungeonScore();
    void ReportLeaderboard(int score);
    void ShowAchievement();
    void ShowLeaderboard();
    void SaveOption();
    void SavePurchase();

    // ---- Progress reset: every existing progress key back to its new-game value, the achievement
    // reset asked for, then the main scene loaded again.
    void ResetSave();
    engine::Routine WaitForReset();
    // At most this many seconds are waited for the achievement answer and the cloud upload.
    static constexpr int kResetWaitSeconds = 10;

    // ---- Start-up and account sign-in.
    void StartGameServices();
    void LoginDevice();
    engine::Routine WaitLoginDevice();
    void newID(std::string ID, std::string Pass);
    void Login(std::string ID, std::string Pass);
    void ResetPass(std::string ID);
    void UpdateUserName(std::string newName);

protected:
    void Awake() override;
    void Start() override;

private:
    ProgressTables Tables() const;
    void EnsureListLengths(const ProgressTables& tables);
    void WriteDefaults(const ProgressTables& tables);
    bool HasLegacyMarker() const;

    // The merge; empty when neither copy holds a usable value.
    std::optional<std::string> MergedValue(const std::string& key);
    // Typed reads of the merged value; a missing or malformed value gives `fallback`, logged.
    int ReadInt(const std::string& key, int fallback);
    bool ReadBool(const std::string& key, bool fallback);
    engine::DateTime ReadDate(const std::string& key, engine::DateTime fallback);
    std::string ReadText(const std::string& key, const std::string& fallback);
    // Typed loads of the older layout; a missing key reads the current key instead.
    int LegacyInt(const std::string& oldKey, const std::string& newKey, int fallback);
    bool LegacyBool(const std::string& oldKey, const std::string& newKey, bool fallback);
    engine::DateTime LegacyDate(const std::string& oldKey, const std::string& newKey,
                                engine::DateTime fallback);
    std::string LegacyText(const std::string& oldKey, const std::string& newKey, const std::string& fallback);
    bool ConversionRunning() const { return conversion_.IsRunning(); }

    // Applying decoded codes to the fields (shared by Load and the conversion).
    void ApplyStageCode(int area, int code, const std::string& key);
    void ApplyClassCode(int cls, int code, const std::string& key);
    void ApplyGuildSlotCode(int slot, int code, int memberRows, const std::string& key);
    void ApplyNpcCode(int row, int code, bool capLevel, const ProgressTables& tables, const std::string& key);
    void ApplySmiteCode(int code, const std::string& key);
    void ApplyRewardMask(int k, int code, const std::string& key);
    int CheckedClass(int value, const std::string& key) const;
    int CheckedArea(int value, const std::string& key) const;
    int CheckedSpouse(int value, int memberRows, const std::string& key) const;
    void ResolveCurrentClass();

    // Writes of single keys.
    void PutInt(const std::string& key, int value, bool localOnly = false);
    void PutBool(const std::string& key, bool value, bool localOnly = false);
    void PutDate(const std::string& key, engine::DateTime value, bool localOnly = false);
    void PutStage(int area);
    void PutClassRecord(int cls, bool localOnly);
    // With onlyChanged, a roster value equal to the one this record stored last is not written
    // again: it keeps its stored bytes and stamp, and nothing is queued for the cloud.
    void PutGuildSlot(int slot, int memberRows, bool onlyChanged = false);
    void PutNpc(int row, bool localOnly, bool onlyChanged = false);
    void PutRosterValue(const std::string& key, int value, bool localOnly, bool onlyChanged);
    void PutSmite();
    void PutClocksAndBuffs();
    void PutPurchases();

    bool ValidIndex(int index, std::size_t size, std::string_view what) const;

    // Level-ups of a class at `level` holding `exp` within its level: the levels gained and the
    // experience left. At the cap the class stays at MaxLevel and every further threshold passed
    // counts as one more (capped) level-up.
    struct LevelSteps {
        int gained = 0;
        int exp = 0;
    };
    LevelSteps ResolveLevels(int level, int exp) const;
    int CappedLevelUp(int level, int num) const;
    // Brings a class above the cap down to it, keeping its experience below the cap's threshold.
    void CapClass(int& level, int& exp) const;
    // The level-up notice, the reports, the store and the refreshes shared by both GetLevel forms.
    void FinishLevelUp(int cls);
    void RefreshAfterExp();
    // Set while an experience gain runs: its level-ups leave the hall's refresh (and with it the
    // roster's save) to the one the gain makes at its end.
    bool gainingExp_ = false;
    void StoreClassRecord(int cls);
    // Reports progress in percent; a successful report of a completed achievement whose reward
    // was not taken shows the new-achievement mark.
    void ReportAchievement(AchieveName Achieve, double percent, bool incremental);
    void WriteResetKeys(bool classPart);

    engine::RoutineHandle conversion_;
    engine::RoutineHandle reset_;

    // The roster values (slot and member codes) as this record last stored them, key to plain
    // value, so that the whole roster's save writes only what changed.
    std::unordered_map<std::string, std::string> rosterStored_;
};

}  // namespace game
