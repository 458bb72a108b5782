// The progress store read back: record decoding, the opening values, the load and the older layout.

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
#include "progress/PlayerDataKeys.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "services/Services.h"

namespace game {

using engine::DateTime;
using engine::Log;
using namespace player_data;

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

}  // namespace game
