#pragma once

#include "progress/PlayerData.h"

namespace game {

// LanguageCode values of PlayerData::Language.
inline constexpr int kKorean = 0;
inline constexpr int kEnglish = 1;
inline constexpr int kJapanese = 2;

// The player's language; Korean while no progress record exists.
inline int CurrentLanguage() {
    const PlayerData* record = PlayerData::one.get();
    return record == nullptr ? kKorean : record->Language;
}

// Every per-language value: Korean for 0, Japanese for 2, English for any other value.
template <class T>
const T& ByLanguage(int language, const T& korean, const T& english, const T& japanese) {
    if (language == kKorean) return korean;
    if (language == kJapanese) return japanese;
    return english;
}

}  // namespace game
