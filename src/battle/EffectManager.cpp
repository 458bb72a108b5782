/*
 * Copies a numbered template into the scene, then places, mirrors and activates the copy.
 */
#include "battle/EffectManager.h"

#include "engine/Runtime.h"

namespace game {

engine::Object* EffectManager::Spawn(int num, engine::Vec3 worldPosition, bool mirrored,
                                     engine::Object* parent) {
    if (num < 1 || static_cast<std::size_t>(num) >= EffectSet.size()) return nullptr;
    const engine::Template& entry = EffectSet[static_cast<std::size_t>(num)];
    if (!entry) return nullptr;
    engine::Object* effect = engine::Instantiate(entry, parent);
    if (effect == nullptr) return nullptr;
    // Set in world space after parenting, so the parent's own place does not shift the effect.
    effect->transform().SetPosition(worldPosition);
    if (mirrored) effect->transform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    // Comes last, so a copy made inactive first appears already placed and mirrored.
    effect->SetActive(true);
    return effect;
}

}  // namespace game
