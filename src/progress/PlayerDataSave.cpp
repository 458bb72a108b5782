// The progress store written: single keys and the save operations.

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

void PlayerData::PutGuildSlot(int slot, int memberRows, bool onlyChanged) {
    int box = GuildBox[slot];
    if (box >= memberRows || box > RecordCodes::kMaxSlotMember) {
        Log::Warning("Progress: roster slot " + std::to_string(slot) +
                     " shows no guild member row; saved empty");
        box = -1;
    }
    PutRosterValue(Key("nGuildBox_", slot), RecordCodes::GuildSlotCode(box, GuildStamina[slot]), false,
                   onlyChanged);
}

void PlayerData::PutNpc(int row, bool localOnly, bool onlyChanged) {
    PutRosterValue(Key("nNPC_", row),
                   RecordCodes::NpcRecordCode(AllGuildJoin[row], AllGuildLevel[row], AllGuildFaction[row]),
                   localOnly, onlyChanged);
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
            // The whole roster is saved after every change to any part of it; what did not change
            // since this record stored it stays as it is.
            for (std::size_t slot = 1; slot < GuildBox.size(); ++slot) {
                PutGuildSlot(static_cast<int>(slot), tables.memberRows, true);
                if (hall == nullptr || slot >= hall->GuildCharacters.size()) continue;
                const int row = hall->GuildCharacters[slot].setIndex;
                if (ValidIndex(row, AllGuildJoin.size(), "guild member row")) PutNpc(row, false, true);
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

}  // namespace game
