#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/CMD.h"
#include "data/EventScriptData.h"
#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/ScreenKeyboard.h"
#include "engine/ui/Text.h"
#include "story/EventActor.h"

namespace game {

class ScriptLine;

// The story player: runs a story scene's script line by line on the story panel, with its actors,
// balloons, backdrop, music, fades and waits, and enters the scene's state when the script ends.
// Each frame it runs lines until one waits; the wait's routine moves the script on when it ends.
class EventUI : public engine::Component {
public:
    // ---- Links set with the content.
    engine::Ref<engine::Image> Background;
    // Full-screen black cover of the fades.
    engine::Ref<engine::Image> DarkScreen;
    engine::Ref<engine::Image> ShadeRight;
    std::vector<engine::Ref<EventActor>> Actor;
    engine::Ref<engine::Text> TalkerName;
    engine::Ref<engine::Text> Talk;
    engine::Ref<engine::Text> Monologue;
    // Child n is story scene n, with its EventScriptData.
    engine::Ref<engine::Object> ScriptRoot;
    std::vector<engine::PictureRef> BackgroundSet;
    std::vector<engine::PictureRef> WordBalloonSet;
    std::vector<engine::Template> Effect;
    engine::Ref<engine::Object> OKButton;
    engine::Ref<engine::Object> EffectParent;
    engine::Ref<engine::Image> AutoBack;
    engine::Ref<engine::Image> SkipBack;

    // ---- The player's state.
    bool Playing = false;
    bool Finished = false;
    int CurrentLine = 0;
    int RecentLine = -1;
    engine::Ref<EventScriptData> Scene;
    bool Tapped = false;
    bool Clicked = false;
    bool Auto = false;
    bool Skip = false;
    // The name entry's keyboard while it is open.
    std::shared_ptr<engine::ScreenKeyboard> keyboard;
    engine::RoutineHandle CorFadeScr;
    engine::RoutineHandle CorMove;
    engine::RoutineHandle CorWaitTap;
    engine::RoutineHandle CorWaitButton;
    engine::RoutineHandle CorWaitDelay;
    // The name entry and the white flash, so that a new scene or the scene's end can stop them.
    engine::RoutineHandle CorInput;
    engine::RoutineHandle CorFlash;

    // The longest name kept, in UTF-16 units.
    static constexpr int kNameUnits = 10;

    // ---- The player's cycle.
    void PlayEvent(int num);
    void Reset();
    // True ends the frame's work; false means the next line runs at once.
    bool ProcessScriptLine(int num);
    void FinalizeEvent();
    void Tab();
    void ClickButton();
    void AutoButton();
    void SkipButton();

    // ---- Waits, fades, walks, balloons, effects and the name entry.
    void WaitForClick();
    void WaitForDelay(float time);
    void WaitForButton();
    void FadeScreen(float alpha, float dur);
    void MoveTo(int Chara, engine::Vec3 toPos, float dur);
    void SetEffect(int num, engine::Vec3 pos);
    void RemoveShade();
    void SetWordBalloon(int num, int type, std::string text, bool OnOff);
    void CloseAllBalloons();
    engine::Routine InputKeyboard();

    engine::Routine WaitTap();
    engine::Routine WaitDelay(float time);
    engine::Routine WaitButton();
    engine::Routine FadeScr(float alpha, float dur);
    engine::Routine Move(int Chara, engine::Vec3 toPos, float dur);
    engine::Routine MakeWordBalloon(int num, int type, std::string text);
    engine::Routine DoRemoveShade();

    // The sprite an Actor line's code names; null when the code names none (logged).
    engine::PictureRef ActorSprite(int code) const;
    // The first kNameUnits UTF-16 units of a name, one fewer when the last would begin a pair.
    static std::string CutName(const std::string& name);

    // The scene that plays; -1 while none does.
    int playing() const { return Playing && !ended_ ? sceneNumber_ : -1; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    EventActor* ActorAt(int slot) const;
    // The texts emptied, the script moved on and the balloons closed: how every wait ends.
    void EndWait();
    // A flash or fade cut short leaves no cover behind.
    void ClearCovers();
    void StopWait(engine::RoutineHandle& handle);
    void RunActorLine(const ScriptLine& line, EventActor& actor);
    void RunEffect(const ScriptLine& line);
    void SetBackground(int num);

    // What the player's cycle does after a script line ran: stay on it until its wait ends, go on
    // to the next line at once, or go on to it on the next frame.
    enum class LineStep { Hold, Next, NextFrame };
    // One script command: whether its line needs an actor on the stage, and what runs it.
    struct LineCommand {
        CMD cmd;
        bool needsActor;
        LineStep (EventUI::*run)(const ScriptLine& line, EventActor* actor);
    };
    // The command's row; null for the commands that do nothing.
    static const LineCommand* CommandOf(CMD cmd);
    LineStep LineBackground(const ScriptLine& line, EventActor* actor);
    LineStep LineTalk(const ScriptLine& line, EventActor* actor);
    LineStep LineTurn(const ScriptLine& line, EventActor* actor);
    LineStep LineMove(const ScriptLine& line, EventActor* actor);
    LineStep LineAnim(const ScriptLine& line, EventActor* actor);
    LineStep LineEmo(const ScriptLine& line, EventActor* actor);
    LineStep LineWait(const ScriptLine& line, EventActor* actor);
    LineStep LineText(const ScriptLine& line, EventActor* actor);
    LineStep LineActor(const ScriptLine& line, EventActor* actor);
    LineStep LineMusic(const ScriptLine& line, EventActor* actor);
    LineStep LineSound(const ScriptLine& line, EventActor* actor);
    LineStep LineFade(const ScriptLine& line, EventActor* actor);
    LineStep LineEffect(const ScriptLine& line, EventActor* actor);
    LineStep LineInput(const ScriptLine& line, EventActor* actor);
    LineStep LineStaff(const ScriptLine& line, EventActor* actor);
    LineStep LineGet(const ScriptLine& line, EventActor* actor);
    LineStep LineName(const ScriptLine& line, EventActor* actor);

    EventScriptData::ColumnSet lines_;
    int sceneNumber_ = -1;
    bool ended_ = false;
    bool flashShown_ = false;
    bool fading_ = false;
    engine::Color fadeTarget_ = engine::Color::Black();
};

}  // namespace game
