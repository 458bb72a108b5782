/*
 * Packs record fields into decimal digits of one int and takes them apart with division and
 * remainder. Each writer clamps its parts first, so that no part spills into its neighbour's
 * digits.
 */
#include "progress/RecordCodes.h"

#include <algorithm>

namespace game {

int RecordCodes::ClassRecordCode(int level, int exp) {
    // Level 12 with 345 experience gives 345012; the largest code, 2147482999, still fits an int.
    return std::clamp(exp, 0, kMaxClassExp) * 1000 + std::clamp(level, 0, kMaxCodeLevel);
}

std::optional<RecordCodes::ClassRecord> RecordCodes::ReadClassRecord(int code) {
    if (code < 0) return std::nullopt;
    // Code 0, level 0 without experience, is the closed class; it still reads as level 1.
    return ClassRecord{std::max(code % 1000, 1), code / 1000, code != 0};
}

int RecordCodes::NpcRecordCode(int join, int level, int faction) {
    // The 2000000 keeps the code from going negative at the lowest faction, -1000. Faction -20,
    // level 7, join 1 gives 1960015, and reading finds 1960015 / 2000 - 1000 = -20.
    return 2000000 + std::clamp(faction, kMinFaction, kMaxFaction) * 2000 +
           std::clamp(level, 0, kMaxCodeLevel) * 2 + std::clamp(join, 0, 1);
}

std::optional<RecordCodes::NpcRecord> RecordCodes::ReadNpcRecord(int code) {
    if (code < 0) return std::nullopt;
    return NpcRecord{code % 2, std::max((code % 2000) / 2, 1), std::max(code / 2000 - 1000, kFactionFloor)};
}

int RecordCodes::SmiteCode(int level, int now, int max) {
    return std::clamp(level, 0, kMaxSmiteLevel) * 10000 + std::clamp(now, 0, kMaxSmitePoints) * 100 +
           std::clamp(max, 0, kMaxSmitePoints);
}

std::optional<RecordCodes::SmiteRecord> RecordCodes::ReadSmiteCode(int code) {
    if (code < 0) return std::nullopt;
    const int max = code % 100;
    // 20305 reads as level 2, 3 points of 5.
    return SmiteRecord{code / 10000, (code % 10000) / 100, max <= 4 ? 5 : max};
}

int RecordCodes::StageCode(int limit, int recent) {
    return std::clamp(limit, 0, kMaxStage) * 100 + std::clamp(recent, 0, kMaxStage);
}

std::optional<RecordCodes::StageRecord> RecordCodes::ReadStageCode(int code) {
    if (code < 0) return std::nullopt;
    return StageRecord{code / 100, code % 100};
}

int RecordCodes::GuildSlotCode(int box, int stamina) {
    if (box < 0) return -1;
    return std::clamp(stamina, 0, kMaxStamina) * 100 + std::min(box, kMaxSlotMember);
}

std::optional<RecordCodes::GuildSlot> RecordCodes::ReadGuildSlotCode(int code) {
    // Tested before the negative check, because -1 is a valid empty slot.
    if (code == -1) return GuildSlot{-1, 0};
    if (code < 0) return std::nullopt;
    return GuildSlot{code % 100, code / 100};
}

int RecordCodes::RewardMask(const std::vector<bool>& flags, int k, int total) {
    int mask = 0;
    for (int b = 0; b < 10; ++b) {
        const int i = 10 * k + b;
        if (i < total && i >= 0 && static_cast<std::size_t>(i) < flags.size() && flags[i]) mask |= 1 << b;
    }
    return mask;
}

bool RecordCodes::ReadRewardMask(int mask, int k, std::vector<bool>& flags) {
    if (mask < 0 || k < 0) return false;
    const std::size_t end = static_cast<std::size_t>(10 * k + 10);
    if (flags.size() < end) flags.resize(end, false);
    // A 0 bit clears a flag set earlier; bits above the tenth are ignored.
    for (int b = 0; b < 10; ++b)
        flags[10 * k + b] = ((mask >> b) & 1) != 0;
    return true;
}

}  // namespace game
