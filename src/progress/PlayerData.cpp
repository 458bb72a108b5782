#include "progress/PlayerData.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "battle/Character.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "services/Services.h"

namespace game {

using engine::DateTime;
using engine::Log;
using Vavevuroz::g1;

engine::Ref<PlayerData> PlayerData::one;

namespace {

constexpr int kDefaultGold = 1000;
constexpr int kDefaultSmiteCode = 505;
constexpr int kClassesOpenAtStart = 5;
constexpr int kBuffCount = 6;
constexpr int kPurchaseCounters = 3;

std::string Key(std::string_view prefix, std::size_t index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

std::string Key(std::string_view prefix, int index) {
    return Key(prefix, static_cast<std::size_t>(index));
}

int DefaultClassCode(std::size_t cls) {
    return cls < static_cast<std::size_t>(kClassesOpenAtStart) ? 1 : 0;
}

int DefaultMemberCode(const ProgressTables& tables, int row) {
    const MemberStart start = tables.Member(row);
    return RecordCodes::NpcRecordCode(start.Join, start.basicLevel, start.basicFaction);
}

int RewardMaskCount(int achievementTotal) {
    return std::max(achievementTotal, 0) / 10 + 1;
}

const char* ErrorCodeName(services::BackendErrorCode code) {
    switch (code) {
        case services::BackendErrorCode::Network:
            return "Network";
        case services::BackendErrorCode::Server:
            return "Server";
        case services::BackendErrorCode::InvalidRequest:
            return "InvalidRequest";
        case services::BackendErrorCode::InvalidEmail:
            return "InvalidEmail";
        case services::BackendErrorCode::InvalidPassword:
            return "InvalidPassword";
        case services::BackendErrorCode::InvalidDisplayName:
            return "InvalidDisplayName";
        case services::BackendErrorCode::EmailTaken:
            return "EmailTaken";
        case services::BackendErrorCode::InvalidCredentials:
            return "InvalidCredentials";
        case services::BackendErrorCode::AccountNotFound:
            return "AccountNotFound";
        case services::BackendErrorCode::NotSignedIn:
            return "NotSignedIn";
    }
    return "Unknown";
}

template <class T>
void GrowTo(std::vector<T>& list, std::size_t size, T fill) {
    if (list.size() < size) list.resize(size, fill);
}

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

}  // namespace

// ================================================================ creation and list sizes

PlayerData::PlayerData() : BuffTime(kBuffCount, DateTime::MinValue()) {}

void PlayerData::SetListLengths(int areas, int storyEvents, int rosterSlots) {
    const auto a = static_cast<std::size_t>(std::max(areas, 0));
    RecentStage.assign(a, 0);
    StageLimit.assign(a, 0);
    NoticeAreaOpen.assign(a, false);
    EventOpen.assign(static_cast<std::size_t>(std::max(storyEvents, 0)), false);
    const auto s = static_cast<std::size_t>(std::max(rosterSlots, 0));
    GuildBox.assign(s, -1);
    GuildStamina.assign(s, 0);
}

ProgressTables PlayerData::Tables() const {
    ProgressTables tables;
    if (TableSource) {
        tables = TableSource();
        tables.heroClassRows = std::max(tables.heroClassRows, 0);
        tables.memberRows = std::max(tables.memberRows, 0);
        tables.monsterRows = std::max(tables.monsterRows, 0);
        tables.achievementTotal = std::max(tables.achievementTotal, 0);
        return tables;
    }
    tables.heroClassRows = static_cast<int>(ClassLevel.size());
    tables.memberRows = static_cast<int>(AllGuildJoin.size());
    tables.monsterRows = static_cast<int>(AllMobKilled.size());
    tables.achievementTotal = static_cast<int>(Rewarded.size());
    return tables;
}

// Every list covers the rows of its table and parallel lists share one length, so no index of
// the load or the saves reads past an end.
void PlayerData::EnsureListLengths(const ProgressTables& tables) {
    const std::size_t classes = std::max({static_cast<std::size_t>(tables.heroClassRows), ClassLevel.size(),
                                          ClassExp.size(), ClassOpen.size(), ClassMaster.size()});
    GrowTo(ClassLevel, classes, 0);
    GrowTo(ClassExp, classes, 0);
    GrowTo(ClassOpen, classes, false);
    GrowTo(ClassMaster, classes, false);

    const std::size_t members = std::max({static_cast<std::size_t>(tables.memberRows), AllGuildJoin.size(),
                                          AllGuildLevel.size(), AllGuildFaction.size()});
    GrowTo(AllGuildJoin, members, 0);
    GrowTo(AllGuildLevel, members, 0);
    GrowTo(AllGuildFaction, members, 0);

    GrowTo(AllMobKilled, static_cast<std::size_t>(tables.monsterRows), 0);
    GrowTo(Rewarded, static_cast<std::size_t>(10 * RewardMaskCount(tables.achievementTotal)), false);

    const std::size_t areas = std::max({RecentStage.size(), StageLimit.size(), NoticeAreaOpen.size()});
    GrowTo(RecentStage, areas, 0);
    GrowTo(StageLimit, areas, 0);
    GrowTo(NoticeAreaOpen, areas, false);

    const std::size_t slots = std::max(GuildBox.size(), GuildStamina.size());
    GrowTo(GuildBox, slots, -1);
    GrowTo(GuildStamina, slots, 0);

    GrowTo(ShopPurchase, static_cast<std::size_t>(kPurchaseCounters), 0);
    GrowTo(BuffTime, static_cast<std::size_t>(kBuffCount), DateTime::MinValue());
}

bool PlayerData::ValidIndex(int index, std::size_t size, std::string_view what) const {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
    Log::Warning(std::string("Progress: ") + std::string(what) + " " + std::to_string(index) +
                 " is out of range");
    return false;
}

// ================================================================ stamped store and cloud mirror

namespace {

// The stamp text of now (or of the smallest date-time), formed once per second: a save writes
// hundreds of values within the same one.
const std::string& StampNow(bool isNow) {
    thread_local DateTime last;
    thread_local std::string text;
    const DateTime stamp = isNow ? engine::Clock::UtcNow() : DateTime::MinValue();
    if (text.empty() || stamp != last) {
        text = StampedValue::StampText(stamp);
        last = stamp;
    }
    return text;
}

// The scrambled local copy, composed and saved as 16-bit units: the store keeps units, so the
// text needs no trip through UTF-8 and back.
const std::string& SaveScrambled(const std::string& key, std::string_view value, bool isNow) {
    const std::string& stamp = StampNow(isNow);
    services::Services::saves().SaveUnits(key,
                                          StampedValue::ComposeUnits(stamp, g1::EncryptUnits(value, stamp)));
    return stamp;
}

}  // namespace

std::string PlayerData::TimeStamp(std::string_view value, bool isNow, bool Crypt) {
    const std::string& stamp = StampNow(isNow);
    return StampedValue::Compose(stamp, Crypt ? g1::Encrypt(value, stamp) : std::string(value));
}

void PlayerData::SetDefaultData(const std::string& key, std::string_view value) {
    SaveScrambled(key, value, false);
}

void PlayerData::SetUserData(const std::string& key, std::string_view value, bool LocalOnly) {
    const std::string& stamp = SaveScrambled(key, value, true);
    if (!LocalOnly) UpdateUserData(key, value, stamp);
}

bool PlayerData::CloudAllowed() const {
    if (BackendId.empty()) return false;
    const services::NetworkReachability reach = services::Services::device().Reachability();
    if (useCloudSave == 2) return reach != services::NetworkReachability::NotReachable;
    if (useCloudSave == 1) return reach == services::NetworkReachability::ViaLocalAreaNetwork;
    return false;
}

void PlayerData::UpdateUserData(const std::string& key, std::string_view value) {
    if (!CloudAllowed()) return;
    UpdateUserData(key, value, StampNow(true));
}

void PlayerData::UpdateUserData(const std::string& key, std::string_view value,
                                const std::string& stampText) {
    if (!CloudAllowed()) return;
    std::string stamped = StampedValue::Compose(stampText, value);
    auto it = dicData.find(key);
    if (it != dicData.end()) {
        it->second = std::move(stamped);
    } else {
        dicData.emplace(key, std::move(stamped));
        ++dicCount;
    }
    if (dicCount > 8) UploadData();
}

void PlayerData::UploadData() {
    if (dicData.empty() || !CloudAllowed()) return;
    uploadingData = true;
    std::map<std::string, std::string> batch;
    batch.swap(dicData);
    dicCount = 0;
    engine::Ref<PlayerData> self(this);
    services::Services::backend().WriteUserData(std::move(batch),
                                                [self](const services::BackendStatus& status) {
                                                    if (status.Ok()) {
                                                        Log::Info("Successfully updated user data");
                                                    } else {
                                                        Log::Warning("Got error setting user data");
                                                        Log::Warning(ErrorCodeName(status.error->code));
                                                        Log::Warning(status.error->message);
                                                    }
                                                    if (self) self->uploadingData = false;
                                                });
}

void PlayerData::GetUserData() {
    if (!CloudAllowed()) {
        UserDataLoaded = true;
        return;
    }
    engine::Ref<PlayerData> self(this);
    services::Services::backend().ReadUserData([self](const services::UserDataResult& result) {
        if (!self) return;
        PlayerData& record = *self;
        if (!result.Ok()) {
            record.UserDataLoaded = true;
            Log::Warning(result.error->message);
            return;
        }
        if (result.data.empty()) {
            Log::Info("No user data available");
            record.UserDataLoaded = true;
            return;
        }
        record.OnlineData = result.data;
        record.UserDataLoaded = true;
        if (record.Converted) {
            // Stamps the converted values now, so that they beat the older cloud copy.
            record.Save(true, false, false, false);
            record.Save(false, true, false, false);
            record.Save(false, false, true, false);
            record.Save(false, false, false, false);
        } else if (record.initialized && !record.ConversionRunning()) {
            record.Load();
        }
    });
}

std::string PlayerData::getValue(const std::string& Key) {
    return MergedValue(Key).value_or(std::string());
}

std::optional<std::string> PlayerData::MergedValue(const std::string& key) {
    services::SaveStore& store = services::Services::saves();
    // A local text that does not restore counts as missing.
    std::optional<std::string> local;
    DateTime localStamp;
    if (std::optional<std::string> text = store.Load(key)) {
        if (std::optional<StampedValue> stamped = StampedValue::Parse(*text)) {
            if (std::optional<std::string> value = g1::TryDecrypt(stamped->payload, stamped->stampText)) {
                local = std::move(*value);
                localStamp = stamped->stamp;
            }
        }
    }
    if (!OnlineData) return local;

    std::optional<StampedValue> cloud;
    if (auto it = OnlineData->find(key); it != OnlineData->end()) cloud = StampedValue::Parse(it->second);

    if (cloud && !cloud->payload.empty() && (!local || localStamp <= cloud->stamp)) {
        // The winner is kept locally with the cloud's stamp: a later offline run must not fall back
        // to the stale local copy.
        if (!local || localStamp != cloud->stamp || *local != cloud->payload) {
            const std::string stampText = StampedValue::StampText(cloud->stamp);
            const std::string scrambled = g1::Encrypt(cloud->payload, stampText);
            // A value too long for the scrambler would be kept as an empty payload that restores
            // to nothing; the older local copy is the better fallback for an offline run.
            if (scrambled.empty()) {
                Log::Warning("Progress: the cloud value of " + key +
                             " is too long to keep locally; the local copy stays as it was");
            } else {
                store.Save(key, StampedValue::Compose(stampText, scrambled));
            }
        }
        return std::move(cloud->payload);
    }
    if (local && !local->empty()) UpdateUserData(key, *local);
    return local;
}

// ================================================================ typed reads

namespace {

// The decoded value of a merged save text, or the key's default with a log line when the text is
// missing (at info: a value not yet saved is no fault) or does not read as its type (a warning).
template <class T, class Parse>
T Decoded(const std::string& key, std::optional<std::string> text, T fallback, Parse parse,
          const char* kind) {
    if (!text) {
        Log::Info("Progress: no saved value for " + key + "; using the default");
        return fallback;
    }
    std::optional<T> value = parse(*text);
    if (!value) {
        Log::Warning("Progress: the saved value for " + key + " is not " + kind + "; using the default");
        return fallback;
    }
    return std::move(*value);
}

}  // namespace

int PlayerData::ReadInt(const std::string& key, int fallback) {
    return Decoded(
        key, MergedValue(key), fallback, [](const std::string& t) { return engine::text::ParseInt(t); },
        "a number");
}

bool PlayerData::ReadBool(const std::string& key, bool fallback) {
    return Decoded(
        key, MergedValue(key), fallback, [](const std::string& t) { return engine::text::ParseBool(t); },
        "a flag");
}

DateTime PlayerData::ReadDate(const std::string& key, DateTime fallback) {
    return Decoded(
        key, MergedValue(key), fallback, [](const std::string& t) { return DateTime::Parse(t); },
        "a date-time");
}

std::string PlayerData::ReadText(const std::string& key, const std::string& fallback) {
    return Decoded(
        key, MergedValue(key), fallback, [](const std::string& t) { return std::optional<std::string>(t); },
        "a text");
}

int PlayerData::LegacyInt(const std::string& oldKey, const std::string& newKey, int fallback) {
    if (std::optional<int> value = services::Services::saves().LoadInt(oldKey)) return *value;
    return ReadInt(newKey, fallback);
}

bool PlayerData::LegacyBool(const std::string& oldKey, const std::string& newKey, bool fallback) {
    if (std::optional<bool> value = services::Services::saves().LoadBool(oldKey)) return *value;
    return ReadBool(newKey, fallback);
}

DateTime PlayerData::LegacyDate(const std::string& oldKey, const std::string& newKey, DateTime fallback) {
    if (std::optional<DateTime> value = services::Services::saves().LoadDateTime(oldKey)) return *value;
    return ReadDate(newKey, fallback);
}

std::string PlayerData::LegacyText(const std::string& oldKey, const std::string& newKey,
                                   const std::string& fallback) {
    if (std::optional<std::string> value = services::Services::saves().LoadText(oldKey)) return *value;
    return ReadText(newKey, fallback);
}

// ================================================================ decoding

void PlayerData::ApplyStageCode(int area, int code, const std::string& key) {
    std::optional<RecordCodes::StageRecord> record = RecordCodes::ReadStageCode(code);
    if (!record) {
        Log::Warning("Progress: the stage record " + key + " is not valid; using the default");
        record = RecordCodes::StageRecord{};
    }
    RecentStage[area] = record->recent;
    StageLimit[area] = record->limit;
}

void PlayerData::ApplyClassCode(int cls, int code, const std::string& key) {
    std::optional<RecordCodes::ClassRecord> record = RecordCodes::ReadClassRecord(code);
    if (!record) {
        Log::Warning("Progress: the class record " + key + " is not valid; using the default");
        record = RecordCodes::ReadClassRecord(DefaultClassCode(static_cast<std::size_t>(cls)));
    }
    ClassLevel[cls] = record->level;
    ClassExp[cls] = record->exp;
    ClassOpen[cls] = record->open;
    MaxLevelOfAll = std::max(MaxLevelOfAll, record->level);
}

void PlayerData::ApplyGuildSlotCode(int slot, int code, int memberRows, const std::string& key) {
    std::optional<RecordCodes::GuildSlot> record = RecordCodes::ReadGuildSlotCode(code);
    if (!record || record->box >= memberRows) {
        Log::Warning("Progress: the roster slot " + key + " is not valid; using the default");
        record = RecordCodes::GuildSlot{};
    }
    GuildBox[slot] = record->box;
    GuildStamina[slot] = record->stamina;
}

void PlayerData::ApplyNpcCode(int row, int code, bool capLevel, const ProgressTables& tables,
                              const std::string& key) {
    std::optional<RecordCodes::NpcRecord> record = RecordCodes::ReadNpcRecord(code);
    if (!record) {
        Log::Warning("Progress: the member record " + key + " is not valid; using the default");
        record = RecordCodes::ReadNpcRecord(DefaultMemberCode(tables, row));
    }
    AllGuildJoin[row] = record->join;
    AllGuildFaction[row] = record->faction;
    AllGuildLevel[row] = capLevel ? std::min(record->level, MaxLevel) : record->level;
}

void PlayerData::ApplySmiteCode(int code, const std::string& key) {
    std::optional<RecordCodes::SmiteRecord> record = RecordCodes::ReadSmiteCode(code);
    if (!record) {
        Log::Warning("Progress: the smite record " + key + " is not valid; using the default");
        record = RecordCodes::ReadSmiteCode(kDefaultSmiteCode);
    }
    maxSmite = record->max;
    nowSmite = record->now;
    SmiteLevel = record->level;
}

void PlayerData::ApplyRewardMask(int k, int code, const std::string& key) {
    if (!RecordCodes::ReadRewardMask(code, k, Rewarded)) {
        Log::Warning("Progress: the reward mask " + key + " is not valid; using the default");
        RecordCodes::ReadRewardMask(0, k, Rewarded);
    }
}

int PlayerData::CheckedClass(int value, const std::string& key) const {
    if (value >= 0 && static_cast<std::size_t>(value) < ClassLevel.size()) return value;
    Log::Warning("Progress: the class in " + key + " is not a hero class; using the default");
    return 0;
}

int PlayerData::CheckedArea(int value, const std::string& key) const {
    if (value >= 0 && static_cast<std::size_t>(value) < RecentStage.size()) return value;
    if (value != 0)
        Log::Warning("Progress: the area in " + key + " is not a campaign area; using the default");
    return 0;
}

int PlayerData::CheckedSpouse(int value, int memberRows, const std::string& key) const {
    if (value == -1 || (value >= 0 && value < memberRows)) return value;
    Log::Warning("Progress: the spouse in " + key + " is not a guild member; using the default");
    return -1;
}

void PlayerData::ResolveCurrentClass() {
    const bool valid = Class >= 0 && static_cast<std::size_t>(Class) < ClassLevel.size();
    Level = valid ? ClassLevel[Class] : 1;
    nowExp = valid ? ClassExp[Class] : 0;
    if (Level < 1) Level = 1;
    nextExp = Level * 50 + 50;
    if (nowExp < nextExp) return;
    while (nowExp >= nextExp) {
        ++Level;
        nowExp -= nextExp;
        nextExp = Level * 50 + 50;
    }
    if (Level > MaxLevel) {
        Level = MaxLevel;
        nowExp = nextExp;
    }
    if (valid) {
        ClassLevel[Class] = Level;
        ClassExp[Class] = nowExp;
    }
}

// ================================================================ defaults, initialise, load

bool PlayerData::HasLegacyMarker() const {
    return services::Services::saves().Exists("Class");
}

void PlayerData::WriteDefaults(const ProgressTables& tables) {
    services::SaveStore& store = services::Services::saves();
    auto missing = [&store](const std::string& key) { return !store.Exists(key); };
    auto def = [&](const std::string& key, std::string_view value) {
        if (missing(key)) SetDefaultData(key, value);
    };
    for (std::size_t a = 0; a < RecentStage.size(); ++a) {
        def(Key("nStage_", a), "0");
        def(Key("nNoticedArea_", a), a == 0 ? "True" : "False");
    }
    def("nAreaOpen", "1");
    def("nBestDungeon", "0");
    def("nBestScore", "0");
    for (std::size_t e = 0; e < EventOpen.size(); ++e)
        def(Key("nTutorialOpen_", e), "False");
    def("nParty_3_Open", "False");
    def("nParty_4_Open", "False");
    def("nAskedRate", "0");
    def("nRecentArea", "0");
    for (const char* kill :
         {"nKilledGoblin", "nKilledOrc", "nKilledBeast", "nKilledSlime", "nKilledUndead", "nKilledDemon"})
        def(kill, "0");
    def("nGold", std::to_string(kDefaultGold));
    def("nCharacterToken", "0");
    def("nmyName", tables.defaultName);
    def("nClass", "0");
    for (int k = 0; k < RewardMaskCount(tables.achievementTotal); ++k)
        def(Key("nReward_", k), "0");
    for (std::size_t c = 0; c < ClassLevel.size(); ++c)
        def(Key("nClassLv_", c), std::to_string(DefaultClassCode(c)));
    for (std::size_t i = 0; i < ShopPurchase.size(); ++i)
        def(Key("nPurchase_", i), "0");
    for (std::size_t slot = 0; slot < GuildBox.size(); ++slot)
        def(Key("nGuildBox_", slot), "-1");
    for (int row = 0; row < tables.memberRows; ++row)
        def(Key("nNPC_", row), std::to_string(DefaultMemberCode(tables, row)));
    for (int row = 0; row < tables.monsterRows; ++row)
        def(Key("nMob_", row), "0");
    def("nLevel", "1");
    def("nEngagedNPC", "-1");
    def("Kicked", "0");
    def("nSmite", std::to_string(kDefaultSmiteCode));
    const DateTime now = engine::Clock::Now();
    def("ntimeUpdateGuild", now.AddMinutes(15).ToString());
    def("ntimeRefillSmite", now.AddMinutes(5).ToString());
    for (int b = 0; b < kBuffCount; ++b)
        def(Key("nBuffTime_", b), now.ToString());
}

void PlayerData::Initialize() {
    const ProgressTables tables = Tables();
    EnsureListLengths(tables);
    // Only a load reads the class levels again; after a conversion the record keeps its own.
    if (!Converted && !ConversionRunning()) MaxLevelOfAll = 0;
    {
        SaveBatch batch;
        WriteDefaults(tables);
    }
    if (HasLegacyMarker()) {
        // The marker stays until the conversion's last step is stored, so an interrupted one runs
        // again at the next start.
        if (ConversionRunning()) {
            Log::Info("Progress: the conversion of the older save layout is still running");
        } else {
            conversion_ = StartRoutine(Convert());
            if (!ConversionRunning() && !Converted) {
                Log::Warning("Progress: the conversion of the older save layout could not start");
                Load();
            }
        }
    } else {
        Load();
    }
    initialized = true;
}

void PlayerData::Load() {
    if (Converted) {
        Log::Info("isConverted");
        Save(true, true, true, false);
        return;
    }
    if (ConversionRunning()) {
        // The store holds a mix of defaults and converted values until the conversion ends.
        Log::Info("Progress: not loaded while the older save layout is converted");
        return;
    }
    const ProgressTables tables = Tables();
    EnsureListLengths(tables);
    SaveBatch batch;

    // Paid at the temple. The cap comes first: the levels read below are held to it. Saves made
    // before the temple stored these have no such keys and keep the base cap and no masteries.
    MaxLevel = std::clamp(ReadInt("nMaxLevel", kBaseMaxLevel), kBaseMaxLevel, RecordCodes::kMaxCodeLevel);
    for (std::size_t c = 0; c < ClassMaster.size(); ++c)
        ClassMaster[c] = ReadBool(Key("nClassMaster_", c), false);

    for (std::size_t a = 0; a < RecentStage.size(); ++a) {
        const std::string stageKey = Key("nStage_", a);
        ApplyStageCode(static_cast<int>(a), ReadInt(stageKey, 0), stageKey);
        NoticeAreaOpen[a] = ReadBool(Key("nNoticedArea_", a), a == 0);
    }
    AreaOpen = ReadInt("nAreaOpen", 1);
    for (std::size_t e = 0; e < EventOpen.size(); ++e)
        EventOpen[e] = ReadBool(Key("nTutorialOpen_", e), false);
    MaxScore = ReadInt("nBestScore", 0);
    MaxDungeonLevel = ReadInt("nBestDungeon", 0);
    Party_3_Open = ReadBool("nParty_3_Open", false);
    Party_4_Open = ReadBool("nParty_4_Open", false);
    AskedRate = ReadInt("nAskedRate", 0);

    KilledGoblin = ReadInt("nKilledGoblin", 0);
    KilledOrc = ReadInt("nKilledOrc", 0);
    KilledBeast = ReadInt("nKilledBeast", 0);
    KilledUndead = ReadInt("nKilledUndead", 0);
    KilledSlime = ReadInt("nKilledSlime", 0);
    KilledDemon = ReadInt("nKilledDemon", 0);

    for (int row = 0; row < tables.monsterRows; ++row)
        AllMobKilled[row] = ReadInt(Key("nMob_", row), 0);

    RecentArea = CheckedArea(ReadInt("nRecentArea", 0), "nRecentArea");
    Gold = ReadInt("nGold", kDefaultGold);
    CharacterToken = ReadInt("nCharacterToken", 0);
    myName = ReadText("nmyName", tables.defaultName);
    Class = CheckedClass(ReadInt("nClass", 0), "nClass");

    for (std::size_t c = 0; c < ClassLevel.size(); ++c) {
        const std::string key = Key("nClassLv_", c);
        ApplyClassCode(static_cast<int>(c), ReadInt(key, DefaultClassCode(c)), key);
    }
    for (int k = 0; k < RewardMaskCount(tables.achievementTotal); ++k) {
        const std::string key = Key("nReward_", k);
        ApplyRewardMask(k, ReadInt(key, 0), key);
    }
    for (std::size_t slot = 1; slot < GuildBox.size(); ++slot) {
        const std::string key = Key("nGuildBox_", slot);
        ApplyGuildSlotCode(static_cast<int>(slot), ReadInt(key, -1), tables.memberRows, key);
    }
    for (int row = 0; row < tables.memberRows; ++row) {
        const std::string key = Key("nNPC_", row);
        ApplyNpcCode(row, ReadInt(key, DefaultMemberCode(tables, row)), true, tables, key);
    }
    for (std::size_t i = 0; i < ShopPurchase.size(); ++i)
        ShopPurchase[i] = ReadInt(Key("nPurchase_", i), 0);

    ResolveCurrentClass();

    EngagedNPC = CheckedSpouse(ReadInt("nEngagedNPC", -1), tables.memberRows, "nEngagedNPC");
    Kicked = ReadInt("Kicked", 0);
    ApplySmiteCode(ReadInt("nSmite", kDefaultSmiteCode), "nSmite");
    const DateTime now = engine::Clock::Now();
    timeToUpdateGuild = ReadDate("ntimeUpdateGuild", now.AddMinutes(15));
    timeToRefillSmite = ReadDate("ntimeRefillSmite", now.AddMinutes(5));
    for (int b = 0; b < kBuffCount; ++b)
        BuffTime[b] = ReadDate(Key("nBuffTime_", b), now);

    SetSmiteDamage();
    CheckCharaCount();
}

// ================================================================ writes of single keys

void PlayerData::PutInt(const std::string& key, int value, bool localOnly) {
    SetUserData(key, std::to_string(value), localOnly);
}

void PlayerData::PutBool(const std::string& key, bool value, bool localOnly) {
    SetUserData(key, engine::text::BoolText(value), localOnly);
}

void PlayerData::PutDate(const std::string& key, DateTime value, bool localOnly) {
    SetUserData(key, value.ToString(), localOnly);
}

void PlayerData::PutStage(int area) {
    PutInt(Key("nStage_", area), RecordCodes::StageCode(StageLimit[area], RecentStage[area]));
}

void PlayerData::PutClassRecord(int cls, bool localOnly) {
    PutInt(Key("nClassLv_", cls), RecordCodes::ClassRecordCode(ClassLevel[cls], ClassExp[cls]), localOnly);
}

void PlayerData::PutGuildSlot(int slot, int memberRows) {
    int box = GuildBox[slot];
    if (box >= memberRows || box > RecordCodes::kMaxSlotMember) {
        Log::Warning("Progress: roster slot " + std::to_string(slot) +
                     " shows no guild member row; saved empty");
        box = -1;
    }
    PutInt(Key("nGuildBox_", slot), RecordCodes::GuildSlotCode(box, GuildStamina[slot]));
}

void PlayerData::PutNpc(int row, bool localOnly) {
    PutInt(Key("nNPC_", row),
           RecordCodes::NpcRecordCode(AllGuildJoin[row], AllGuildLevel[row], AllGuildFaction[row]),
           localOnly);
}

void PlayerData::PutSmite() {
    PutInt("nSmite", RecordCodes::SmiteCode(SmiteLevel, nowSmite, maxSmite));
}

void PlayerData::PutClocksAndBuffs() {
    PutDate("ntimeUpdateGuild", timeToUpdateGuild);
    PutDate("ntimeRefillSmite", timeToRefillSmite);
    for (int b = 0; b < kBuffCount; ++b)
        PutDate(Key("nBuffTime_", b), BuffTime[b]);
}

void PlayerData::PutPurchases() {
    for (std::size_t i = 0; i < ShopPurchase.size(); ++i)
        PutInt(Key("nPurchase_", i), ShopPurchase[i]);
}

// ================================================================ save operations

void PlayerData::Save(bool SaveMe, bool SaveGuild, bool SaveStage, bool /*SaveETC*/) {
    if (!initialized) return;
    const ProgressTables tables = Tables();
    EnsureListLengths(tables);
    {
        SaveBatch batch;
        if (SaveMe) {
            PutInt("nClass", Class);
            const std::size_t classes =
                std::min(static_cast<std::size_t>(tables.heroClassRows), ClassOpen.size());
            for (std::size_t c = 0; c < classes; ++c) {
                if (!ClassOpen[c]) continue;
                if (ClassLevel[c] < 1) ClassLevel[c] = 1;
                PutClassRecord(static_cast<int>(c), true);
            }
            PutPurchases();
            PutInt("nEngagedNPC", EngagedNPC);
            PutInt("Kicked", Kicked);
            PutSmite();
            PutInt("nCharacterToken", CharacterToken);
        }
        if (SaveGuild) {
            for (std::size_t slot = 1; slot < GuildBox.size(); ++slot)
                PutGuildSlot(static_cast<int>(slot), tables.memberRows);
            for (int row = 0; row < tables.memberRows; ++row)
                PutNpc(row, true);
        }
        if (SaveStage) {
            for (std::size_t a = 0; a < RecentStage.size(); ++a)
                PutStage(static_cast<int>(a));
            PutInt("nRecentArea", RecentArea);
            for (int row = 0; row < tables.monsterRows; ++row)
                PutInt(Key("nMob_", row), AllMobKilled[row], true);
        }
        PutInt("nGold", Gold);
        PutClocksAndBuffs();
    }
    UploadData();
}

void PlayerData::SavePlayer() {
    if (!initialized) return;
    EnsureListLengths(Tables());
    {
        SaveBatch batch;
        const bool validClass = ValidIndex(Class, ClassLevel.size(), "hero class");
        if (validClass && ClassLevel[Class] <= 0) ClassLevel[Class] = 1;
        PutInt("nClass", Class);
        if (validClass) PutClassRecord(Class, false);
        PutInt("nEngagedNPC", EngagedNPC);
        PutInt("Kicked", Kicked);
        PutSmite();
        PutInt("nCharacterToken", CharacterToken);
        PutInt("nGold", Gold);
        PutClocksAndBuffs();
        PutPurchases();
    }
    UploadData();
}

void PlayerData::SaveGuildBox(int index) {
    if (!initialized) return;
    const ProgressTables tables = Tables();
    EnsureListLengths(tables);
    {
        SaveBatch batch;
        if (index < 0) {
            const GuildMenu* hall = GameManager::one ? GameManager::one->myGuildMenu.get() : nullptr;
            if (hall == nullptr) Log::Warning("Progress: no guild hall; the roster's members are not saved");
            for (std::size_t slot = 1; slot < GuildBox.size(); ++slot) {
                PutGuildSlot(static_cast<int>(slot), tables.memberRows);
                if (hall == nullptr || slot >= hall->GuildCharacters.size()) continue;
                const int row = hall->GuildCharacters[slot].setIndex;
                if (ValidIndex(row, AllGuildJoin.size(), "guild member row")) PutNpc(row, false);
            }
        } else if (ValidIndex(index, AllGuildJoin.size(), "guild member row")) {
            PutNpc(index, false);
        }
    }
    UploadData();
}

void PlayerData::SaveGuildBoxOne(int index) {
    if (!initialized) return;
    const ProgressTables tables = Tables();
    EnsureListLengths(tables);
    if (ValidIndex(index, GuildBox.size(), "roster slot")) PutGuildSlot(index, tables.memberRows);
    UploadData();
}

void PlayerData::SaveNPC(int index) {
    // Runs before Initialize too: the battle's level gains may come first.
    EnsureListLengths(Tables());
    if (ValidIndex(index, AllGuildJoin.size(), "guild member row")) PutNpc(index, false);
    UploadData();
}

void PlayerData::SaveParty() {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (GameManager::one) {
        SaveBatch batch;
        const auto& party = GameManager::one->Party;
        for (std::size_t place = 1; place < party.size(); ++place) {
            const Character* fighter = party[place].get();
            if (fighter == nullptr || !fighter->initialized) continue;
            if (ValidIndex(fighter->setIndex, AllGuildJoin.size(), "guild member row"))
                PutNpc(fighter->setIndex, false);
        }
    }
    UploadData();
}

void PlayerData::SaveSmite() {
    if (!initialized) return;
    {
        SaveBatch batch;
        PutSmite();
        PutDate("ntimeUpdateGuild", timeToUpdateGuild);
        PutDate("ntimeRefillSmite", timeToRefillSmite);
    }
    UploadData();
}

void PlayerData::SaveStage() {
    if (!initialized) return;
    EnsureListLengths(Tables());
    {
        SaveBatch batch;
        for (std::size_t a = 0; a < RecentStage.size(); ++a)
            PutStage(static_cast<int>(a));
        PutInt("nCharacterToken", CharacterToken);
        PutInt("nRecentArea", RecentArea);
    }
    UploadData();
}

void PlayerData::SaveAreaNoticed(int i) {
    if (!initialized) return;
    if (ValidIndex(i, NoticeAreaOpen.size(), "campaign area")) {
        NoticeAreaOpen[i] = true;
        PutBool(Key("nNoticedArea_", i), true);
    }
    UploadData();
}

void PlayerData::SaveAreaOpen() {
    if (!initialized) return;
    PutInt("nAreaOpen", AreaOpen, true);
    UploadData();
}

void PlayerData::SaveEventOpen(int i) {
    if (!initialized) return;
    if (ValidIndex(i, EventOpen.size(), "story event")) {
        EventOpen[i] = true;
        PutBool(Key("nTutorialOpen_", i), true, true);
    }
    UploadData();
}

void PlayerData::SavePartyMaxNoticed(int i) {
    if (!initialized) return;
    if (i != 0) {
        Party_4_Open = true;
        PutBool("nParty_4_Open", true);
    } else {
        Party_3_Open = true;
        PutBool("nParty_3_Open", true);
    }
    UploadData();
}

void PlayerData::SaveAskedRate(int i) {
    if (!initialized) return;
    AskedRate = i;
    PutInt("nAskedRate", AskedRate);
    UploadData();
}

void PlayerData::SaveMobKilled(int num) {
    if (!initialized) return;
    EnsureListLengths(Tables());
    if (ValidIndex(num, AllMobKilled.size(), "monster row")) PutInt(Key("nMob_", num), AllMobKilled[num]);
    UploadData();
}

void PlayerData::SaveBuff(int i) {
    if (!initialized) return;
    if (ValidIndex(i, BuffTime.size(), "shop buff")) PutDate(Key("nBuffTime_", i), BuffTime[i]);
    UploadData();
}

void PlayerData::SaveTemple() {
    if (!initialized) return;
    {
        SaveBatch batch;
        PutInt("nMaxLevel", MaxLevel);
        for (std::size_t c = 0; c < ClassMaster.size(); ++c)
            SetUserData(Key("nClassMaster_", c), engine::text::BoolText(ClassMaster[c]), false);
    }
    UploadData();
}

void PlayerData::SaveLanguage() {
    services::PreferenceStore& prefs = services::Services::preferences();
    prefs.SetInt("Language", Language);
    prefs.Save();
}

void PlayerData::CheckCharaCount() {
    SumGuild = static_cast<int>(
        std::count_if(AllGuildJoin.begin(), AllGuildJoin.end(), [](int j) { return j > 0; }));
    SumHero = 0;
    SumLevel = 0;
    for (std::size_t c = 0; c < ClassOpen.size() && c < ClassLevel.size(); ++c) {
        if (!ClassOpen[c]) continue;
        ++SumHero;
        SumLevel += ClassLevel[c];
    }
}

void PlayerData::SetSmiteDamage() {
    SmiteDamage = SmiteLevel * 20 + 400;
}

// ================================================================ conversion of the older layout

engine::Routine PlayerData::Convert() {
    {
        const ProgressTables tables = Tables();
        EnsureListLengths(tables);
        for (std::size_t a = 0; a < RecentStage.size(); ++a) {
            const std::string key = Key("nStage_", a);
            ApplyStageCode(static_cast<int>(a), LegacyInt(Key("Stage_", a), key, 0), key);
            NoticeAreaOpen[a] = LegacyBool(Key("NoticedArea_", a), Key("nNoticedArea_", a), a == 0);
        }
        for (std::size_t e = 0; e < EventOpen.size(); ++e)
            EventOpen[e] = LegacyBool(Key("TutorialOpen_", e), Key("nTutorialOpen_", e), false);
        Party_3_Open = LegacyBool("Party_3_Open", "nParty_3_Open", false);
        Party_4_Open = LegacyBool("Party_4_Open", "nParty_4_Open", false);
        AskedRate = LegacyInt("AskedRate", "nAskedRate", 0);
        for (int row = 0; row < tables.monsterRows; ++row)
            AllMobKilled[row] = LegacyInt(Key("Mob_", row), Key("nMob_", row), 0);
        RecentArea = CheckedArea(LegacyInt("RecentArea", "nRecentArea", 0), "RecentArea");
        if (GameManager::one) GameManager::one->nowArea = RecentArea;
        Gold = LegacyInt("Gold", "nGold", kDefaultGold);
        CharacterToken = LegacyInt("CharacterToken", "nCharacterToken", 0);
        myName = LegacyText("myName", "nmyName", tables.defaultName);
        Class = CheckedClass(LegacyInt("Class", "nClass", 0), "Class");
        for (std::size_t c = 0; c < ClassLevel.size(); ++c) {
            const std::string key = Key("ClassLv_", c);
            ApplyClassCode(static_cast<int>(c), LegacyInt(key, Key("nClassLv_", c), DefaultClassCode(c)),
                           key);
        }
        for (std::size_t slot = 1; slot < GuildBox.size(); ++slot) {
            const std::string key = Key("GuildBox_", slot);
            ApplyGuildSlotCode(static_cast<int>(slot), LegacyInt(key, Key("nGuildBox_", slot), -1),
                               tables.memberRows, key);
        }
        for (int row = 0; row < tables.memberRows; ++row) {
            // Unlike a load, the conversion keeps a level above the cap; the next load caps it.
            const std::string key = Key("NPC_", row);
            ApplyNpcCode(row, LegacyInt(key, Key("nNPC_", row), DefaultMemberCode(tables, row)), false,
                         tables, key);
        }
        for (std::size_t i = 0; i < ShopPurchase.size(); ++i)
            ShopPurchase[i] = LegacyInt(Key("Purchase_", i), Key("nPurchase_", i), 0);
        ResolveCurrentClass();
        EngagedNPC =
            CheckedSpouse(LegacyInt("EngagedNPC", "nEngagedNPC", -1), tables.memberRows, "EngagedNPC");
        Kicked = LegacyInt("Kicked", "Kicked", 0);
        ApplySmiteCode(LegacyInt("Smite", "nSmite", kDefaultSmiteCode), "Smite");
        const DateTime now = engine::Clock::Now();
        timeToUpdateGuild = LegacyDate("timeUpdateGuild", "ntimeUpdateGuild", now.AddMinutes(15));
        timeToRefillSmite = LegacyDate("timeRefillSmite", "ntimeRefillSmite", now.AddMinutes(5));
        for (int b = 0; b < kBuffCount; ++b)
            BuffTime[b] = LegacyDate(Key("BuffTime_", b), Key("nBuffTime_", b), now);
        SetSmiteDamage();
        CheckCharaCount();
    }
    Save(false, false, false, false);  // still before Initialize marks the record: writes nothing
    co_await engine::WaitSeconds(1.0);

    Save(false, false, true, false);
    co_await engine::WaitSeconds(1.0);

    Save(true, false, false, false);
    co_await engine::WaitSeconds(1.0);

    {
        // The last step and the marker's removal land together.
        SaveBatch batch;
        for (std::size_t a = 0; a < NoticeAreaOpen.size(); ++a)
            PutBool(Key("nNoticedArea_", a), NoticeAreaOpen[a]);
        for (std::size_t e = 0; e < EventOpen.size(); ++e)
            PutBool(Key("nTutorialOpen_", e), EventOpen[e], true);
        PutBool("nParty_3_Open", Party_3_Open);
        PutBool("nParty_4_Open", Party_4_Open);
        PutInt("nAskedRate", AskedRate);
        SetUserData("nmyName", myName, false);
        Save(false, true, false, false);
        services::Services::saves().Delete("Class");
    }
    Converted = true;
}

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
            if (result.newlyCreated) {
                Log::Info("(new account)");
                record.UserDataLoaded = true;
            } else {
                Log::Info("(existing account)");
                record.GetUserData();
            }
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
            if (result.newlyCreated) {
                Log::Info("(new account)");
                record.UserDataLoaded = true;
            } else {
                Log::Info("(existing account)");
                record.GetUserData();
            }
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
