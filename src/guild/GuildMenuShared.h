// The guild hall's shared look-ups: its records, the character tables and the slot helpers.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/CharacterSet.h"
#include "data/SpriteSet.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "widgets/UIcontrol.h"

namespace game::guild_menu {

using screen_switch::SetText;
using screen_switch::Show;

inline constexpr int kHeroStamina = 100;

inline std::string Str(int id) {
    return GameManager::Str(id);
}

inline PlayerData* Record() {
    return PlayerData::one.get();
}

inline GameManager* Manager() {
    return GameManager::one.get();
}

inline void SetPicture(const engine::Ref<engine::Image>& image, engine::PictureRef picture) {
    if (engine::Image* i = image.get()) i->SetPicture(std::move(picture));
}

inline std::shared_ptr<const CharacterSet> HeroRow(int row) {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->Row(row) : nullptr;
}

inline std::shared_ptr<const CharacterSet> MemberRow(int row) {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->NPCCharaData ? gm->NPCCharaData->Row(row) : nullptr;
}

inline int MemberRowCount() {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->NPCCharaData ? gm->NPCCharaData->CharacterDataTotal() : 0;
}

inline int HeroRowCount() {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->CharacterDataTotal() : 0;
}

template <class T>
inline T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
}

template <class T>
inline void Put(std::vector<T>& list, int i, T value) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size()) list[static_cast<std::size_t>(i)] = value;
}

inline int Affection(const PlayerData& player, int row) {
    return At(player.AllGuildFaction, row, 0);
}

inline bool Joined(const PlayerData& player, int row) {
    return At(player.AllGuildJoin, row, 0) != 0;
}

inline std::string Line(int label, const std::string& value) {
    return Str(label) + " : " + value;
}

}  // namespace game::guild_menu
