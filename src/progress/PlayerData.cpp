// The progress store: list sizes, the stamped store with its cloud mirror, and the typed reads.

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
#include "progress/PlayerDataKeys.h"
#include "progress/RecordCodes.h"
#include "progress/SaveBatch.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "services/Services.h"

namespace game {

using engine::DateTime;
using engine::Log;
using Vavevuroz::g1;

using namespace player_data;

// Empty until Start assigns the running instance.
engine::Ref<PlayerData> PlayerData::one;

namespace {

constexpr int kPurchaseCounters = 3;

// The switch has no default label, so compilers that check enum switches can warn when a code gets
// no name. A value outside the listed codes ends up as Unknown.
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

// Only lengthens: entries already present keep their values, and a list longer than asked stays as
// it is.
template <class T>
void GrowTo(std::vector<T>& list, std::size_t size, T fill) {
    if (list.size() < size) list.resize(size, fill);
}

}  // namespace

// ================================================================ creation and list sizes

PlayerData::PlayerData() : BuffTime(kBuffCount, DateTime::MinValue()) {}

// Replaces the contents instead of growing the lists, so a call after a load would wipe stage,
// event and roster data from memory. It belongs before Initialize, whose loops take the number of
// areas, events and slots from these lists. Negative counts become 0, and an empty slot is marked
// with member -1.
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

// Without a TableSource the current list lengths stand in for the table sizes. Counts from a
// source are raised to at least 0 because they are later cast to unsigned sizes, where -1 would
// become an enormous length.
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
    // The largest of the parallel lists and the table decides the length. With 8 table rows and a
    // ClassLevel of 10 entries, the four class lists end with at least 10, so one index fits each
    // of them even when the table has become smaller.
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

    // No table gives the number of areas or roster slots; the longest list of each group sets it.
    // New roster slots get -1 because 0 is a real member row.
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

// Reports a bad index and leaves the skipping to the caller. The save functions use it so that a
// wrong index costs one log line and one unwritten key instead of a read past the end of a list.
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
// text needs no trip through UTF-8 and back. `stored` is false when the store refused the write.
const std::string& SaveScrambled(const std::string& key, std::string_view value, bool isNow,
                                 bool* stored = nullptr) {
    const std::string& stamp = StampNow(isNow);
    const bool saved = services::Services::saves().SaveUnits(
        key, StampedValue::ComposeUnits(stamp, g1::EncryptUnits(value, stamp)));
    if (stored != nullptr) *stored = saved;
    return stamp;
}

}  // namespace

std::string PlayerData::TimeStamp(std::string_view value, bool isNow, bool Crypt) {
    const std::string& stamp = StampNow(isNow);
    return StampedValue::Compose(stamp, Crypt ? g1::Encrypt(value, stamp) : std::string(value));
}

void PlayerData::SetDefaultData(const std::string& key, std::string_view value) {
    SaveScrambled(key, value, false);
    if (!rosterStored_.empty()) rosterStored_.erase(key);
}

void PlayerData::SetUserData(const std::string& key, std::string_view value, bool LocalOnly) {
    const std::string& stamp = SaveScrambled(key, value, true);
    if (!LocalOnly) UpdateUserData(key, value, stamp);
}

void PlayerData::PutRosterValue(const std::string& key, int value, bool localOnly, bool onlyChanged) {
    std::string text = std::to_string(value);
    const auto known = rosterStored_.find(key);
    if (onlyChanged && known != rosterStored_.end() && known->second == text) return;
    bool stored = false;
    const std::string& stamp = SaveScrambled(key, text, true, &stored);
    if (!localOnly) UpdateUserData(key, text, stamp);
    if (!stored) {
        if (known != rosterStored_.end()) rosterStored_.erase(known);
    } else if (known != rosterStored_.end()) {
        known->second = std::move(text);
    } else {
        rosterStored_.emplace(key, std::move(text));
    }
}

// Needs a signed-in account and then goes by the setting: 2 accepts a connection of either kind, 1
// accepts only the local area network, and other values turn the cloud off. It is asked before
// queueing and again before sending, since the connection can change in between.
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
    // When the cloud is not allowed, the queue is kept and goes out with a later call.
    if (dicData.empty() || !CloudAllowed()) return;
    // Set before the request, so a callback that runs immediately still leaves the flag cleared.
    uploadingData = true;
    std::map<std::string, std::string> batch;
    // Swapping empties dicData before the request starts, so values queued while it is under way
    // collect in a fresh batch with its own count.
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

// UserDataLoaded turns true on the failing and empty paths as well: it tells that the attempt is
// over, not that cloud data exists. OnlineData shows whether there is something to merge.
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
        // If a conversion finished before the answer arrived, the record in memory is the
        // authority, so it is saved and not read again. Otherwise an initialized record loads once
        // more, now with OnlineData in the merge. Before Initialize has run nothing more is needed
        // here, because its own Load will find OnlineData.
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

// An absent key and a stored empty text look alike here; the typed reads use MergedValue so that
// they can tell them apart.
std::string PlayerData::getValue(const std::string& Key) {
    return MergedValue(Key).value_or(std::string());
}

std::optional<std::string> PlayerData::MergedValue(const std::string& key) {
    services::SaveStore& store = services::Services::saves();
    // A local text that does not restore counts as missing.
    std::optional<std::string> local;
    DateTime localStamp;
    // Read as units: the store keeps them, and the scrambler works on them.
    if (std::optional<std::u16string> units = store.LoadUnits(key)) {
        if (std::optional<StampedValue::OfUnits> stamped = StampedValue::ParseUnits(*units)) {
            if (std::optional<std::string> value =
                    g1::TryDecryptUnits(stamped->payload, stamped->stampText)) {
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
                rosterStored_.erase(key);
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

// Every stored text is accepted, so only a missing one leads to the fallback; an empty text is
// returned as it is.
std::string PlayerData::ReadText(const std::string& key, const std::string& fallback) {
    return Decoded(
        key, MergedValue(key), fallback, [](const std::string& t) { return std::optional<std::string>(t); },
        "a text");
}

// Asks the old key first and turns to the new one when the old gives no value. WriteDefaults runs
// before Convert, so the new key has had its default stored by then. The flag, date and text
// versions below work the same way.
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

}  // namespace game
