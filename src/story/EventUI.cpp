#include "story/EventUI.h"

#include <string>
#include <utility>

#include "data/CharacterData.h"
#include "data/ScriptLine.h"
#include "data/SpriteSet.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {
namespace {

using screen_switch::Show;

using screen_switch::ShowObjectOf;

using screen_switch::SetText;

void SetHighlight(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.get()) i->SetEnabled(on);
}

std::string PlayerName() {
    const PlayerData* player = PlayerData::one.get();
    return player == nullptr ? std::string() : player->myName;
}

// "[0]" filled with the player's name.
std::string WithName(const std::string& text) {
    return engine::text::ReplaceAll(text, "[0]", PlayerName());
}

// Line num of a script snapshot.
ScriptLine LineOf(const EventScriptData::Columns& c, int num) {
    // The command column decides how long a script is, and ProcessScriptLine has checked num
    // against it, so Cmd is read directly. Other columns may be shorter and then give 0 or an
    // empty text.
    const auto at = static_cast<std::size_t>(num);
    ScriptLine line;
    line.Cmd = c.Data_Cmd[at];
    const auto pick = [at](const auto& column, auto fallback) {
        return at < column.size() ? column[at] : fallback;
    };
    line.Chara = pick(c.Data_Chara, 0);
    line.Int1 = pick(c.Data_Int1, 0);
    line.Int2 = pick(c.Data_Int2, 0);
    line.x = pick(c.Data_x, 0.0f);
    line.y = pick(c.Data_y, 0.0f);
    line.time = pick(c.Data_time, 0.0f);
    line.Text_Korean = pick(c.Data_Text_Korean, std::string());
    line.Text_English = pick(c.Data_Text_English, std::string());
    line.Text_Japanese = pick(c.Data_Text_Japanese, std::string());
    return line;
}

// Picture n of a sprite list; null, logged, when the list has none.
engine::PictureRef ListSprite(const engine::Ref<SpriteSet>& list, int n, int code) {
    engine::PictureRef picture = FindPicture(list, n);
    if (picture == nullptr)
        engine::Log::Warning("Story: sprite code " + std::to_string(code) + " names no sprite; line skipped");
    return picture;
}

}  // namespace

void EventUI::Awake() {
    Reset();
    Tapped = false;
    Finished = false;
}

void EventUI::OnDisable() {
    ClearCovers();
}

EventActor* EventUI::ActorAt(int slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= Actor.size()) return nullptr;
    return Actor[static_cast<std::size_t>(slot)].get();
}

// The handle must end up empty: WaitForClick, WaitForDelay and WaitForButton start no routine
// while theirs is still set, and the script would then stand still.
void EventUI::StopWait(engine::RoutineHandle& handle) {
    StopRoutine(handle);
    handle = {};
}

void EventUI::PlayEvent(int num) {
    engine::Log::Debug("Start Event");
    Reset();
    engine::Object* root = ScriptRoot.get();
    engine::Object* child =
        root == nullptr || num < 0 ? nullptr : root->GetChild(static_cast<std::size_t>(num));
    EventScriptData* script = child == nullptr ? nullptr : child->GetComponent<EventScriptData>();
    Scene = script;
    lines_ = script == nullptr ? nullptr : script->Data();
    CurrentLine = 0;
    RecentLine = -1;
    Playing = true;
    Finished = false;
    Tapped = false;
    ended_ = false;
    sceneNumber_ = num;
    // A number without a scene ends at once, in the state a scene enters by default.
    if (lines_ == nullptr) {
        engine::Log::Warning("Story: there is no scene " + std::to_string(num) + "; it ends at once");
        Finished = true;
    }
}

void EventUI::Reset() {
    for (const engine::Ref<EventActor>& actor : Actor) {
        if (EventActor* a = actor.get()) Show(&a->object(), false);
    }
    ShowObjectOf(DarkScreen, true);
    ShowObjectOf(ShadeRight, false);
    SetHighlight(AutoBack, false);
    SetHighlight(SkipBack, false);
    Auto = false;
    Skip = false;
    SetText(Monologue, {});
    SetText(TalkerName, {});
    SetText(Talk, {});
    if (Monologue) Show(&Monologue->object(), false);
    // A wait left from the last scene must never move the next one on.
    StopWait(CorWaitDelay);
    StopWait(CorWaitTap);
    StopWait(CorWaitButton);
    StopWait(CorMove);
    StopWait(CorInput);
    ClearCovers();
    // ClearCovers stops a fade only while fading_ is set. FadeScr clears that flag one frame
    // before it raises CurrentLine, and this stop catches a fade in that last frame.
    StopWait(CorFadeScr);
    if (keyboard) {
        // InputKeyboard was stopped above, so closing the keyboard here is not taken for an answer
        // and leaves the player's name alone.
        keyboard->Close();
        keyboard.reset();
    }
    Show(OKButton, false);
    Clicked = false;
    CloseAllBalloons();
}

void EventUI::Update() {
    if (!Playing || ended_) return;
    // Finished was set by an earlier frame's work, so the script's last state gets a frame before
    // the scene is left.
    if (Finished) {
        FinalizeEvent();
        return;
    }
    if (CurrentLine == RecentLine) return;
    // Lines that return false run within the same frame, so a run of Actor, BG and Music lines
    // sets the whole stage before anything of it is drawn.
    while (!ProcessScriptLine(CurrentLine)) {
    }
}

bool EventUI::ProcessScriptLine(int num) {
    engine::Log::Debug("Processing Line = " + std::to_string(num));
    if (lines_ == nullptr || num < 0 || num >= static_cast<int>(lines_->Data_Cmd.size())) {
        Finished = true;
        engine::Log::Debug("End of Script");
        return true;
    }
    RecentLine = num;
    const ScriptLine line = LineOf(*lines_, num);
    EventActor* actor = ActorAt(line.Chara);
    const LineCommand* command = CommandOf(line.Cmd);
    if (command == nullptr) {
        engine::Log::Warning("Story: line " + std::to_string(num) + " has command " +
                             std::to_string(static_cast<int>(line.Cmd)) + ", which does nothing; skipped");
        ++CurrentLine;
        return false;
    }
    if (command->needsActor && actor == nullptr) {
        engine::Log::Warning("Story: line " + std::to_string(num) + " names actor slot " +
                             std::to_string(line.Chara) + ", which the stage has not; skipped");
        ++CurrentLine;
        return false;
    }
    switch ((this->*command->run)(line, actor)) {
        case LineStep::Hold:
            return true;
        case LineStep::Next:
            ++CurrentLine;
            return false;
        case LineStep::NextFrame:
            ++CurrentLine;
            return true;
    }
    return true;
}

const EventUI::LineCommand* EventUI::CommandOf(CMD cmd) {
    static constexpr LineCommand kCommands[] = {
        {CMD::Title, false, &EventUI::LineBackground}, {CMD::BG, false, &EventUI::LineBackground},
        {CMD::Talk, true, &EventUI::LineTalk},         {CMD::Turn, true, &EventUI::LineTurn},
        {CMD::Move, true, &EventUI::LineMove},         {CMD::Anim, true, &EventUI::LineAnim},
        {CMD::Emo, true, &EventUI::LineEmo},           {CMD::Wait, false, &EventUI::LineWait},
        {CMD::Text, false, &EventUI::LineText},        {CMD::Actor, true, &EventUI::LineActor},
        {CMD::Music, false, &EventUI::LineMusic},      {CMD::Sound, false, &EventUI::LineSound},
        {CMD::Fade, false, &EventUI::LineFade},        {CMD::SFX, false, &EventUI::LineEffect},
        {CMD::Input, false, &EventUI::LineInput},      {CMD::Staff, false, &EventUI::LineStaff},
        {CMD::Get, false, &EventUI::LineGet},          {CMD::Name, true, &EventUI::LineName},
    };
    for (const LineCommand& command : kCommands)
        if (command.cmd == cmd) return &command;
    return nullptr;
}

EventUI::LineStep EventUI::LineBackground(const ScriptLine& line, EventActor* /*actor*/) {
    SetBackground(line.Int1);
    return LineStep::Next;
}

EventUI::LineStep EventUI::LineTalk(const ScriptLine& line, EventActor* actor) {
    const std::string& text = line.Text();
    const std::string name = PlayerName();
    const std::string said = name.empty() ? text : engine::text::ReplaceAll(text, "[0]", name);
    SetText(TalkerName, actor->Name);
    SetText(Talk, said);
    SetWordBalloon(line.Chara, line.Int1, said, true);
    if (line.time != 0.0f)
        WaitForDelay(line.time);
    else
        WaitForClick();
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineTurn(const ScriptLine& line, EventActor* actor) {
    actor->SetFlip(line.Int1);
    WaitForDelay(line.time);
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineMove(const ScriptLine& line, EventActor* actor) {
    actor->SetFlip(line.Int1);
    MoveTo(line.Chara, {line.x, line.y, 0.0f}, line.time);
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineAnim(const ScriptLine& line, EventActor* actor) {
    actor->Motion(line.Int1);
    WaitForDelay(line.time);
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineEmo(const ScriptLine& line, EventActor* actor) {
    actor->SetFlip(line.Int1);
    actor->Emo(line.Int2);
    WaitForDelay(line.time);
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineWait(const ScriptLine& line, EventActor* /*actor*/) {
    if (line.time < 99.0f)
        WaitForDelay(line.time);
    else
        WaitForClick();
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineText(const ScriptLine& line, EventActor* /*actor*/) {
    SetText(Monologue, line.Text());
    if (Monologue) Show(&Monologue->object(), true);
    if (line.Int1 >= 1)
        WaitForButton();
    else if (line.time != 0.0f)
        WaitForDelay(line.time);
    else
        WaitForClick();
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineActor(const ScriptLine& line, EventActor* actor) {
    RunActorLine(line, *actor);
    return LineStep::Next;
}

EventUI::LineStep EventUI::LineMusic(const ScriptLine& line, EventActor* /*actor*/) {
    engine::Log::Debug("Music " + std::to_string(line.Int2));
    if (GameManager* gm = GameManager::one.get(); gm != nullptr && gm->myBGM) {
        if (line.Int2 != 0)
            gm->myBGM->Play(line.Int1);
        else
            gm->myBGM->Stop(line.time);
    }
    return LineStep::Next;
}

EventUI::LineStep EventUI::LineSound(const ScriptLine& line, EventActor* /*actor*/) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(line.Int1);
    return LineStep::Next;
}

EventUI::LineStep EventUI::LineFade(const ScriptLine& line, EventActor* /*actor*/) {
    engine::Log::Debug("Fade");
    FadeScreen(line.y, line.time);
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineEffect(const ScriptLine& line, EventActor* /*actor*/) {
    RunEffect(line);
    return LineStep::Next;
}

EventUI::LineStep EventUI::LineInput(const ScriptLine& /*line*/, EventActor* /*actor*/) {
    StopWait(CorInput);
    CorInput = StartRoutine(InputKeyboard());
    return LineStep::Hold;
}

EventUI::LineStep EventUI::LineStaff(const ScriptLine& /*line*/, EventActor* /*actor*/) {
    if (GameManager* gm = GameManager::one.get()) gm->PlayStaffRoll();
    return LineStep::NextFrame;
}

// The member joins with its own box; the script does not wait for the box.
EventUI::LineStep EventUI::LineGet(const ScriptLine& line, EventActor* /*actor*/) {
    if (GameManager* gm = GameManager::one.get()) gm->NewNPC(line.Int1);
    return LineStep::NextFrame;
}

EventUI::LineStep EventUI::LineName(const ScriptLine& line, EventActor* actor) {
    actor->Name = "[ " + WithName(line.Text()) + " ]";
    return LineStep::NextFrame;
}

void EventUI::SetBackground(int num) {
    engine::Image* back = Background.get();
    if (back == nullptr) return;
    if (num < 0 || static_cast<std::size_t>(num) >= BackgroundSet.size()) {
        engine::Log::Warning("Story: there is no backdrop " + std::to_string(num) + "; the backdrop stays");
        return;
    }
    back->SetPicture(BackgroundSet[static_cast<std::size_t>(num)]);
}

// The code's range picks the list: 7 is hero sprite 7, 99 the sprite of the player's own class,
// 205 NPC sprite 5 and 1003 boss sprite 3. From 100 up only the last two digits choose the
// picture, so 105 and 205 give the same one.
engine::PictureRef EventUI::ActorSprite(int code) const {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || code < 0) return nullptr;
    if (code <= 98) return ListSprite(gm->HeroSpriteData, code, code);
    if (code == 99) {
        const PlayerData* player = PlayerData::one.get();
        const CharacterData* heroes = gm->HeroCharaData.get();
        const auto row = heroes == nullptr || player == nullptr ? nullptr : heroes->Row(player->Class);
        if (row == nullptr) {
            engine::Log::Warning("Story: the guild master's class has no row; line skipped");
            return nullptr;
        }
        return ListSprite(gm->HeroSpriteData, row->Image, code);
    }
    if (code <= 999) return ListSprite(gm->NPCSpriteData, code % 100, code);
    return ListSprite(gm->BossSpriteData, code % 100, code);
}

void EventUI::RunActorLine(const ScriptLine& line, EventActor& actor) {
    // A negative sprite code takes the actor off the stage; the rest of the line is then ignored.
    if (line.Int1 < 0) {
        actor.Name.clear();
        Show(&actor.object(), false);
        return;
    }
    engine::PictureRef sprite = ActorSprite(line.Int1);
    // Leaving before the first change keeps the slot's former figure, name and place when the code
    // names no sprite.
    if (sprite == nullptr) return;
    actor.Name = "[ " + WithName(line.Text()) + " ]";
    actor.Reset(std::move(sprite));
    actor.SetFlip(line.Int2);
    // The time column holds the sprite's size on an Actor line, not seconds: 1.5 is passed on as
    // the default size, while 0 or less passes nothing.
    if (line.time > 0.0f) actor.SetSpriteDefaultSize(line.time);
    actor.SetPosition({line.x, line.y, 0.0f});
    // Shown last, so the figure never appears with the old sprite, facing or place.
    Show(&actor.object(), true);
}

void EventUI::RunEffect(const ScriptLine& line) {
    switch (line.Int1) {
        case 0:
            if (engine::Object* parent = EffectParent.get()) {
                for (std::size_t i = parent->childCount(); i > 0; --i)
                    object().runtime().Destroy(parent->GetChild(i - 1));
            }
            ShowObjectOf(ShadeRight, false);
            break;
        case 1:
            if (GameManager* gm = GameManager::one.get()) {
                StopRoutine(CorFlash);
                // The flag tells ClearCovers that the white screen may be up. It stays set after
                // the flash has run out, in which case ClearCovers merely hides the screen again.
                flashShown_ = true;
                CorFlash = StartRoutine(gm->FlashScreen(line.time));
            }
            break;
        case 2:
            SetEffect(line.Int2, {line.x, line.y, 0.0f});
            break;
        case 3:
            if (engine::Image* shade = ShadeRight.get()) {
                // DoRemoveShade leaves the shade almost transparent, so the full colour has to be
                // put back before it is shown again.
                shade->SetColor(engine::Color::White());
                Show(&shade->object(), true);
            }
            break;
        case 4:
            RemoveShade();
            break;
        default:
            engine::Log::Warning("Story: effect code " + std::to_string(line.Int1) + " does nothing");
            break;
    }
}

void EventUI::ClearCovers() {
    if (flashShown_) {
        StopWait(CorFlash);
        if (const GameManager* gm = GameManager::one.get(); gm != nullptr && gm->WhiteScreen)
            Show(&gm->WhiteScreen->object(), false);
        flashShown_ = false;
    }
    // A fade cut short jumps to its goal instead of going back: one heading for alpha 0 ends
    // hidden, one heading for alpha 1 ends as a full black cover.
    if (fading_) {
        fading_ = false;
        StopWait(CorFadeScr);
        if (engine::Image* dark = DarkScreen.get()) {
            dark->SetColor(fadeTarget_);
            Show(&dark->object(), fadeTarget_.a != 0.0f);
        }
    }
}

void EventUI::FinalizeEvent() {
    CloseAllBalloons();
    ClearCovers();
    GS next = Scene ? Scene->StateAfterPlay : GS::Guild;
    // The story panel shows only in Event: a scene that named it would never leave.
    if (next == GS::Event) {
        engine::Log::Warning("Story: scene " + std::to_string(sceneNumber_) +
                             " would stay in the story state; it ends in the guild");
        next = GS::Guild;
    }
    ended_ = true;
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->GameState = next;
    // The screen the scene ends on shows filled, as its own button would open it.
    gm->FillScreen(next);
    gm->UpdateUIPanel();
}

void EventUI::Tab() {
    // WaitTap polls this flag and clears it. WaitForClick clears it too, so a tap made while no
    // line waits for one is lost.
    Tapped = true;
    if (Finished && Playing && !ended_) FinalizeEvent();
}

void EventUI::ClickButton() {
    Clicked = true;
    // Once the script has run out, a press leaves the scene without waiting for the next Update.
    if (Finished && Playing && !ended_) FinalizeEvent();
}

// Pressing Auto during a skip switches both off, because SkipButton has already set Auto and this
// toggles it back.
void EventUI::AutoButton() {
    Auto = !Auto;
    Skip = false;
    SetHighlight(AutoBack, Auto);
    SetHighlight(SkipBack, false);
}

// Skip brings Auto with it, since WaitTap ends without a tap only when Auto is set; the Auto
// highlight stays dark all the same. A second press clears both, so an Auto that was on before the
// skip does not come back.
void EventUI::SkipButton() {
    if (Skip) {
        Skip = false;
        Auto = false;
        SetHighlight(SkipBack, false);
    } else {
        Skip = true;
        Auto = true;
        SetHighlight(SkipBack, true);
    }
    SetHighlight(AutoBack, false);
}

}  // namespace game
