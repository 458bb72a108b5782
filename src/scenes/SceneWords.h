#pragma once

#include "scenes/SceneCaption.h"

namespace game {

// The scenes' own captions that more than one builder shows: one set of words for one thing. A
// builder whose caption reads differently (a longer title, a shorter button) keeps its own.
inline constexpr Words kMissionWords{"임무", "Missions", "ミッション"};
inline constexpr Words kDungeonWords{"던전", "Dungeon", "ダンジョン"};
inline constexpr Words kShopWords{"상점", "Shop", "ショップ"};
inline constexpr Words kSmiteWords{"천벌", "Smite", "天罰"};
inline constexpr Words kHeroWords{"영웅", "Heroes", "ヒーロー"};
inline constexpr Words kMembersWords{"길드원", "Members", "メンバー"};
inline constexpr Words kMonsterWords{"몬스터", "Monsters", "モンスター"};
inline constexpr Words kStoriesWords{"이야기", "Stories", "ストーリー"};
inline constexpr Words kAchievementWords{"업적", "Achievements", "実績"};
inline constexpr Words kOptionWords{"설정", "Options", "オプション"};
inline constexpr Words kGiftWords{"선물", "Gift", "プレゼント"};
inline constexpr Words kPartyWords{"파티", "Party", "パーティー"};
inline constexpr Words kOkWords{"확인", "OK", "OK"};

}  // namespace game
