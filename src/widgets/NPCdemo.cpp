#include "widgets/NPCdemo.h"

#include "engine/Time.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

constexpr int kMaxRedraws = 101;

}  // namespace

float NPCdemo::RandomFloat(float min, float max) {
    // An empty range yields min; the distribution needs min not to exceed max.
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random_);
}

int NPCdemo::RandomInt(int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

void NPCdemo::Start() {
    CountCheck = RandomFloat(0.0f, 5.0f);
}

void NPCdemo::Update() {
    if (CountCheck > 0.0f) {
        CountCheck -= engine::Time::deltaTime();
        return;
    }
    const PlayerData* player = PlayerData::one.get();
    const GameManager* gm = GameManager::one.get();
    const int sumGuild = player != nullptr ? player->SumGuild : 0;
    CountCheck = RandomFloat(0.0f, 15.0f - 0.3f * static_cast<float>(sumGuild));
    if (Sets.empty() || player == nullptr || gm == nullptr || !gm->NPCCharaData) return;
    MoveWaypoint* walker = Sets[static_cast<std::size_t>(RandomInt(static_cast<int>(Sets.size())))].get();
    if (walker == nullptr || walker->object().activeSelf()) return;

    const int total = gm->NPCCharaData->CharacterDataTotal();
    if (total <= 0) return;
    const auto rejected = [&](int row) {
        const std::size_t r = static_cast<std::size_t>(row);
        if (r >= player->AllGuildJoin.size() || player->AllGuildJoin[r] <= 0) return true;
        for (const auto& other : Sets)
            if (other && other->myNumber == row) return true;
        return false;
    };
    int row = RandomInt(total);
    for (int redraws = 0; rejected(row) && redraws < kMaxRedraws; ++redraws)
        row = RandomInt(total);

    walker->myNumber = row;
    const auto set = gm->NPCCharaData->Row(row);
    const SpriteSet* sprites = gm->NPCSpriteData.get();
    walker->mySprite = engine::GetPicture(sprites != nullptr && set ? sprites->Image(set->Image) : "");
    walker->object().SetActive(true);
}

}  // namespace game
