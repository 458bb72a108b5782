/*
 * Writes the player's class name from the hero table into the banner, then starts the shared
 * routine that drifts the object, fades both texts and destroys the object.
 */
#include "battle/ClassText.h"

#include "battle/FloatingText.h"
#include "engine/Log.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {

void ClassText::Start() {
    myColor = engine::Color::White();
    if (engine::Text* text = myText.get()) {
        text->SetColor(myColor);
        text->SetFontSize(kFontSize);
        const GameManager* gm = GameManager::one.get();
        const PlayerData* player = PlayerData::one.get();
        if (gm != nullptr && player != nullptr && gm->HeroCharaData) {
            if (auto row = gm->HeroCharaData->Row(player->Class)) text->SetText(row->Class());
        }
    }
    // A missing caption is only logged, because the routine skips a null second text.
    if (!ChangeText)
        engine::Log::Once(engine::LogLevel::Warning, "ClassText.ChangeText",
                          "ClassText: no class-change caption");
    StartRoutine(floating::DriftAndFade(&object(), myText, ChangeText, Speed, LifeTime, myColor));
}

}  // namespace game
