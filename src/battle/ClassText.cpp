#include "battle/ClassText.h"

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {

void ClassText::Start() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr || !gm->HeroCharaData) return;
    if (auto row = gm->HeroCharaData->Row(player->Class)) {
        if (engine::Text* text = myText.get()) text->SetText(row->Class());
    }
}

void ClassText::Update() {
    age_ += engine::Time::fixedDeltaTime();
    if (age_ >= LifeTime) engine::Destroy(&object());
}

}  // namespace game
