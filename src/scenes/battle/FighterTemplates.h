#pragma once

#include <string_view>

#include "battle/EffectManager.h"
#include "battle/ProjectileManager.h"
#include "engine/Object.h"
#include "engine/Template.h"

namespace game {

class GameManager;

// The battle's fighter content: the party and enemy fighter templates (body, shadow, glow, target
// mark, HP bar, name tag, word balloon, stun and buff markers, tap collider), the projectile list
// by ProjectileCode, the effect list by EffectNumber and the floating texts, drawn with the
// pictures of the art packages.
inline constexpr std::string_view kPlayerFighterTemplate = "PlayerFighter";
inline constexpr std::string_view kEnemyFighterTemplate = "EnemyFighter";

// The number of entries of the two lists (ProjectileCode 0 to 22, EffectNumber 0 to 30).
inline constexpr int kProjectileCount = 23;
inline constexpr int kEffectCount = 31;

engine::Template MakePlayerFighterTemplate();
engine::Template MakeEnemyFighterTemplate();
void FillProjectileList(ProjectileManager& list);
void FillEffectList(EffectManager& list);

// The projectile and effect lists on objects under parent, linked to the game manager with the
// three floating-text templates; the fighter templates are registered by name.
void AddBattleContent(engine::Object& parent, GameManager& gm);

}  // namespace game
