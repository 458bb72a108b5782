#pragma once

#include <string>

#include "engine/MathTypes.h"
#include "flow/GameManager.h"
#include "services/Analytics.h"

namespace game {

class PlayerData;
class CharacterSet;

// Small pieces the guild operations of the game manager share.
namespace guild_ops {

// A notice with one OK button and no callback.
void Notice(GameManager& gm, const std::string& title, const std::string& body, int icon = -1);
// A Yes/No question whose Yes runs accept on the game manager (if it still exists).
void Ask(GameManager& gm, const std::string& title, const std::string& body, void (GameManager::*accept)());
// The member row's name in the player's language; empty for a row the table lacks.
std::string MemberName(const GameManager& gm, int row);
const CharacterSet* MemberRow(const GameManager& gm, int row);
// RecentArea x 100 + RecentStage[RecentArea].
long long Area(const PlayerData& player);
void SendEvent(std::string_view name, const services::AnalyticsValues& values);
// The usage values every gift, training and leaving event carries.
services::AnalyticsValues PartnerValues(const PlayerData& player, int partner);
// Affection of row, or null when the record has no such row.
int* Affection(PlayerData& player, int row);
// Sets every value below -500 to -500.
void FloorAffection(PlayerData& player);
// Effect num of the effect list at a world position, unmirrored; an empty entry shows nothing.
void SpawnEffect(GameManager& gm, int num, engine::Vec3 worldPosition);
// Hands a value to the guild-master and smite screens' price lines.
void RefreshPriceLists(GameManager& gm);

}  // namespace guild_ops
}  // namespace game
