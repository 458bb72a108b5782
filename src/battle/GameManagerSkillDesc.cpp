#include <algorithm>

#include "data/CharacterSet.h"
#include "engine/TextUtil.h"
#include "flow/GameManager.h"

namespace game {

// Stand-in until the skill kinds' texts are built with the battle: the level-scaled amount with one
// decimal, so the guild hall's skill lines show a number rather than nothing.
std::string GameManager::getSkillDesc(int Level, int SkillType, int /*target*/, int /*Subtype*/, float Param1,
                                      float /*Param2*/) const {
    if (SkillType < 0 || SkillType > CharacterSet::kLastSkillKind) return {};
    const float scale = std::min(1.0f + static_cast<float>(Level - 1) * 0.01f, 2.0f);
    return engine::text::FormatFixed(static_cast<double>(scale * Param1), 1);
}

}  // namespace game
