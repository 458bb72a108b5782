#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// How a battle ended: a success, failure or game-over banner per interface language popping in
// with its sound, and in a dungeon run the end panel with floor, score and best score whose
// button leaves the battle.
class ResultMessage : public engine::Component {
public:
    engine::Ref<engine::Object> Success_Kor, Success_Jap, Success_Eng;
    engine::Ref<engine::Object> Failed_Kor, Failed_Jap, Failed_Eng;
    engine::Ref<engine::Object> GameOver_Kor, GameOver_Jap, GameOver_Eng;
    engine::Ref<engine::Object> Success, Failed, GameOver;
    engine::Ref<engine::Object> DungeonEnd;
    engine::Ref<engine::Text> DungeonLevel;
    engine::Ref<engine::Text> DungeonScore;
    engine::Ref<engine::Text> DungeonMaxScore;
    // SoundClipNumbers: [0] success, [1] failure, [2] game over.
    std::array<int, 3> Sounds{-1, -1, -1};
    engine::RoutineHandle corSuccess;

    void Reset();
    void SetLanguage();
    void DisplaySuccess();
    void DisplayFailed();
    void DisplayGameOver();
    void DisplayDungeon();
    void FinishDungeon();

    engine::Routine PlaySuccess();
    engine::Routine PlayFailed();
    engine::Routine PlayGameOver();
    engine::Routine PlayDunegon();
    engine::Routine EndDunegon();

protected:
    void Start() override;

private:
    engine::Routine PopIn(engine::Ref<engine::Object> banner, int clip);
    bool started_ = false;
};

}  // namespace game
