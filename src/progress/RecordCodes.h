#pragma once

#include <optional>
#include <vector>

namespace game {

// The packed record codes: several fields of the progress record under one save key, as one
// decimal integer. Writing clamps every part to the range the code holds exactly, so a code never
// overflows a 32-bit int; reading gives nothing for a code no writer makes (a negative one), and
// applies the floors of the record (a level of at least 1, an affection of at least -500, a smite
// stock of at least 5).
class RecordCodes {
public:
    struct ClassRecord {
        int level = 1;
        int exp = 0;
        bool open = false;
    };
    struct NpcRecord {
        int join = 0;
        int level = 1;
        int faction = 0;
    };
    struct SmiteRecord {
        int level = 0;
        int now = 5;
        int max = 5;
    };
    struct StageRecord {
        int limit = 0;
        int recent = 0;
    };
    struct GuildSlot {
        int box = -1;
        int stamina = 0;
    };

    static constexpr int kMaxCodeLevel = 999;
    static constexpr int kMaxClassExp = 2147482;
    static constexpr int kMinFaction = -1000;
    static constexpr int kMaxFaction = 1072740;
    static constexpr int kFactionFloor = -500;
    static constexpr int kMaxSmiteLevel = 214747;
    static constexpr int kMaxSmitePoints = 99;
    static constexpr int kMaxStage = 99;
    static constexpr int kMaxSlotMember = 99;
    static constexpr int kMaxStamina = 21474835;

    // exp * 1000 + level.
    static int ClassRecordCode(int level, int exp);
    static std::optional<ClassRecord> ReadClassRecord(int code);
    // 2000000 + faction * 2000 + level * 2 + join. The level cap is the caller's.
    static int NpcRecordCode(int join, int level, int faction);
    static std::optional<NpcRecord> ReadNpcRecord(int code);
    // level * 10000 + now * 100 + max.
    static int SmiteCode(int level, int now, int max);
    static std::optional<SmiteRecord> ReadSmiteCode(int code);
    // limit * 100 + recent.
    static int StageCode(int limit, int recent);
    static std::optional<StageRecord> ReadStageCode(int code);
    // stamina * 100 + box; an empty slot (box below 0) is -1 whatever its stamina.
    static int GuildSlotCode(int box, int stamina);
    static std::optional<GuildSlot> ReadGuildSlotCode(int code);
    // Bit b for flags[10k + b], b 0 to 9; flags at or beyond `total` add nothing.
    static int RewardMask(const std::vector<bool>& flags, int k, int total);
    // Sets flags[10k + b] to bit b for all ten b, growing `flags` when needed. False for a
    // negative mask, which changes nothing.
    static bool ReadRewardMask(int mask, int k, std::vector<bool>& flags);
};

}  // namespace game
