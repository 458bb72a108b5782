#include "progress/PlayerData.h"

namespace game {

engine::Ref<PlayerData> PlayerData::one;

}  // namespace game
