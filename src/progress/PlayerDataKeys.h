// Key names and opening values shared by the progress store's load, save and conversion files.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "progress/ProgressTables.h"
#include "progress/RecordCodes.h"

namespace game::player_data {

inline constexpr int kDefaultGold = 1000;
inline constexpr int kDefaultSmiteCode = 505;
inline constexpr int kClassesOpenAtStart = 5;
inline constexpr int kBuffCount = 6;

inline std::string Key(std::string_view prefix, std::size_t index) {
    std::string key(prefix);
    key += std::to_string(index);
    return key;
}

inline std::string Key(std::string_view prefix, int index) {
    return Key(prefix, static_cast<std::size_t>(index));
}

inline int DefaultClassCode(std::size_t cls) {
    return cls < static_cast<std::size_t>(kClassesOpenAtStart) ? 1 : 0;
}

inline int DefaultMemberCode(const ProgressTables& tables, int row) {
    const MemberStart start = tables.Member(row);
    return RecordCodes::NpcRecordCode(start.Join, start.basicLevel, start.basicFaction);
}

inline int RewardMaskCount(int achievementTotal) {
    return std::max(achievementTotal, 0) / 10 + 1;
}

}  // namespace game::player_data
