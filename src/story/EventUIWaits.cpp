// The story player's waits, fades, walks, balloons, placed effects and name entry.
#include <cmath>
#include <string>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "story/EventUI.h"
#include "widgets/PhaseClock.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec3;
using screen_switch::Show;

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

// ---- The waits.

void EventUI::EndWait() {
    if (engine::Text* monologue = Monologue.get()) {
        monologue->SetText({});
        Show(&monologue->object(), false);
    }
    if (engine::Text* name = TalkerName.get()) name->SetText({});
    if (engine::Text* talk = Talk.get()) talk->SetText({});
    // CurrentLine now differs from RecentLine, which is what makes Update run the next line.
    ++CurrentLine;
    CloseAllBalloons();
}

void EventUI::WaitForClick() {
    // A tap made before this line must not end its wait at once.
    Tapped = false;
    if (!CorWaitTap) CorWaitTap = StartRoutine(WaitTap());
}

void EventUI::WaitForDelay(float time) {
    // Unlike EndWait, a zero delay leaves the monologue and the talk text standing, so a Turn or
    // Anim line without a time does not wipe them. It does close the balloons.
    if (time == 0.0f) {
        ++CurrentLine;
        CloseAllBalloons();
        return;
    }
    if (!CorWaitDelay) CorWaitDelay = StartRoutine(WaitDelay(time));
}

void EventUI::WaitForButton() {
    Clicked = false;
    Show(OKButton, true);
    if (!CorWaitButton) CorWaitButton = StartRoutine(WaitButton());
}

engine::Routine EventUI::WaitTap() {
    // The timer matters only to Auto and Skip: when it runs out with Auto off, the loop goes on
    // until a tap or key.
    float timer = Skip ? 0.1f : 2.0f;
    while (true) {
        if (engine::Input::GetKeyDown(engine::Key::Escape) ||
            engine::Input::GetKeyDown(engine::Key::Return) || Tapped)
            break;
        const float frame = engine::Time::deltaTime();
        // Skip switched on during a wait cuts the rest short: with 1.5 s left and a frame of 0.02
        // s, the timer drops to 0.08. A timer that began at 0.1 is not above the limit and just
        // counts down.
        if (Skip && timer > 0.1f)
            timer = 0.1f - frame;
        else if (timer > 0.0f)
            timer -= frame;
        else if (Auto)
            break;
        co_await engine::NextFrame();
    }
    Tapped = false;
    EndWait();
    CorWaitTap = {};
}

engine::Routine EventUI::WaitDelay(float time) {
    // Skip is read once, at the start, so pressing it during the delay does not shorten this
    // delay, only later ones.
    if (!Skip) co_await engine::WaitSeconds(time);
    EndWait();
    CorWaitDelay = {};
}

engine::Routine EventUI::WaitButton() {
    // Only the button ends this wait; taps, Auto and Skip have no effect on it.
    while (!Clicked)
        co_await engine::NextFrame();
    Show(OKButton, false);
    Clicked = false;
    EndWait();
    CorWaitButton = {};
}

// ---- Fades and walks.

void EventUI::FadeScreen(float alpha, float dur) {
    engine::Log::Debug("FadeScreen");
    if (dur == 0.0f) {
        if (engine::Image* dark = DarkScreen.get()) {
            dark->SetColor({0.0f, 0.0f, 0.0f, alpha});
            Show(&dark->object(), alpha != 0.0f);
        }
        ++CurrentLine;
        return;
    }
    // The replaced fade must not reach its own increment of CurrentLine, or a line would be
    // skipped.
    StopRoutine(CorFadeScr);
    CorFadeScr = StartRoutine(FadeScr(alpha, dur));
}

engine::Routine EventUI::FadeScr(float alpha, float dur) {
    engine::Log::Debug("Fade");
    const engine::Ref<engine::Image> dark = DarkScreen;
    const Color target{0.0f, 0.0f, 0.0f, alpha};
    // Both are set before the first frame passes, so that ClearCovers can finish the fade wherever
    // it is stopped.
    fadeTarget_ = target;
    fading_ = true;
    if (dark) {
        Show(&dark->object(), true);
        // The fade starts from the cover's present colour, not from a fixed one: from alpha 1 to 0
        // over 2 s, the alpha at 0.5 s is 0.75.
        const Color start = dark->color();
        PhaseClock clock;
        for (float e = 0.0f; e < dur; e = clock.Elapsed()) {
            engine::Log::Debug("f = " + engine::text::ShortestFloat(e));
            dark->SetColor(Color::Lerp(start, target, e / dur));
            co_await engine::NextFrame();
            // The image may be gone after a frame's wait. The routine then still runs to its end,
            // because the script has to move on without it.
            if (!dark) break;
        }
    }
    if (engine::Image* cover = dark.get()) {
        // The loop stops before e / dur is sure to have reached 1, so the exact target is set
        // here.
        cover->SetColor(target);
        if (alpha == 0.0f) Show(&cover->object(), false);
    }
    fading_ = false;
    // One more frame lets the finished cover be drawn before the next line changes the stage.
    co_await engine::NextFrame();
    ++CurrentLine;
    CorFadeScr = {};
}

void EventUI::MoveTo(int Chara, Vec3 toPos, float dur) {
    if (dur == 0.0f) {
        if (EventActor* actor = ActorAt(Chara)) {
            actor->SetPosition(toPos);
            actor->SetRotation(0.0f);
        }
        ++CurrentLine;
        return;
    }
    StopRoutine(CorMove);
    CorMove = StartRoutine(Move(Chara, toPos, dur));
}

engine::Routine EventUI::Move(int Chara, Vec3 toPos, float dur) {
    const engine::Ref<EventActor> actor = ActorAt(Chara);
    if (actor) {
        const Vec3 from = actor->transform().localPosition();
        PhaseClock clock;
        for (float e = 0.0f; e < dur; e = clock.Elapsed()) {
            // The walk's sway runs between -6 and 2 degrees, starts at -2 and swings a little over
            // six times a second.
            actor->SetRotation(4.0f * std::sin(40.0f * e) - 2.0f);
            actor->SetPosition(Vec3::Lerp(from, toPos, e / dur));
            // Skip is tested on each pass, so it also ends a walk already under way; the code
            // after the loop puts the actor at its goal, upright.
            if (Skip) break;
            co_await engine::NextFrame();
            if (!actor) break;
        }
    }
    if (EventActor* a = actor.get()) {
        a->SetPosition(toPos);
        a->SetRotation(0.0f);
    }
    ++CurrentLine;
    CorMove = {};
}

// ---- Balloons, effects and the shade.

void EventUI::SetWordBalloon(int num, int type, std::string text, bool OnOff) {
    EventActor* actor = ActorAt(num);
    if (actor == nullptr) return;
    if (OnOff) {
        // No handle is kept: the script does not wait for the balloon to open, only for the line's
        // tap or delay.
        StartRoutine(MakeWordBalloon(num, type, std::move(text)));
        return;
    }
    if (engine::Text* word = actor->myWord.get()) word->SetText({});
    if (engine::Image* balloon = actor->myWordBalloon.get()) Show(&balloon->object(), false);
}

void EventUI::CloseAllBalloons() {
    for (const engine::Ref<EventActor>& actor : Actor) {
        const EventActor* a = actor.get();
        if (a == nullptr || !a->myWordBalloon) continue;
        Show(&a->myWordBalloon->object(), false);
    }
}

engine::Routine EventUI::MakeWordBalloon(int num, int type, std::string text) {
    const engine::Ref<EventActor> actor = ActorAt(num);
    if (!actor || !actor->myWordBalloon) co_return;
    if (type < 0 || static_cast<std::size_t>(type) >= WordBalloonSet.size()) {
        engine::Log::Warning("Story: there is no balloon shape " + std::to_string(type) +
                             "; no balloon shown");
        co_return;
    }
    const engine::Ref<engine::Image> balloon = actor->myWordBalloon;
    balloon->SetPicture(WordBalloonSet[static_cast<std::size_t>(type)]);
    if (engine::Text* word = actor->myWord.get()) word->SetText(text);
    // The scale is zeroed before the balloon is shown, so it does not appear at its old size for a
    // moment.
    balloon->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    Show(&balloon->object(), true);
    // Shape 1 has its own sound, 20, whoever speaks. For other shapes slot 0 gets 19 and the other
    // slots 24.
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(type == 1 ? 20 : num == 0 ? 19 : 24);
    PhaseClock grow;
    for (float e = 0.0f; e < 0.2f; e = grow.Elapsed()) {
        // The actor's x scale is read afresh each frame, so a turn made while the balloon opens
        // carries over to it.
        const float s = actor->transform().localScale().x;
        // Grows past full size and then settles: the factor is 0.55 at 0.1 s and nears 1.1 at 0.2
        // s, and the second loop brings it back to 1 within another 0.1 s.
        balloon->transform().SetLocalScale(Vec3{s, 1.0f, 1.0f} * (1.1f * e / 0.2f));
        co_await engine::NextFrame();
        if (!actor || !balloon) co_return;
    }
    PhaseClock settle;
    for (float e = 0.0f; e < 0.1f; e = settle.Elapsed()) {
        const float s = actor->transform().localScale().x;
        balloon->transform().SetLocalScale(Vec3{s, 1.0f, 1.0f} * (1.1f - 0.1f * e / 0.1f));
        co_await engine::NextFrame();
        if (!actor || !balloon) co_return;
    }
    balloon->transform().SetLocalScale(actor->transform().localScale());
}

void EventUI::SetEffect(int num, Vec3 pos) {
    engine::Object* parent = EffectParent.get();
    if (num < 0 || static_cast<std::size_t>(num) >= Effect.size() || !Effect[static_cast<std::size_t>(num)]) {
        engine::Log::Warning("Story: there is no effect " + std::to_string(num) + "; none placed");
        return;
    }
    if (parent == nullptr) return;
    engine::Object* copy = object().runtime().Instantiate(Effect[static_cast<std::size_t>(num)], parent);
    if (copy == nullptr) return;
    // The position is relative to EffectParent. The copy stays there until an SFX line with code 0
    // empties that parent.
    copy->transform().SetLocalPosition(pos);
    Show(copy, true);
}

void EventUI::RemoveShade() {
    // The script goes on at once while the shade fades over one second.
    StartRoutine(DoRemoveShade());
}

engine::Routine EventUI::DoRemoveShade() {
    const engine::Ref<engine::Image> shade = ShadeRight;
    if (!shade) co_return;
    PhaseClock clock;
    for (float e = 0.0f; e < 1.0f; e = clock.Elapsed()) {
        shade->SetColor({1.0f, 1.0f, 1.0f, 1.0f - e});
        co_await engine::NextFrame();
        // Unlike the fade and the walk, this routine can simply stop, since no line waits for it.
        if (!shade) co_return;
    }
    Show(&shade->object(), false);
}

// ---- The name entry.

std::string EventUI::CutName(const std::string& name) {
    std::u16string units = engine::text::ToUtf16(name);
    if (units.size() <= static_cast<std::size_t>(kNameUnits)) return name;
    std::size_t keep = kNameUnits;
    // Half a character is never kept: a pair that the cut would split goes whole.
    if (IsHighSurrogate(units[keep - 1])) --keep;
    units.resize(keep);
    return engine::text::ToUtf8(units);
}

engine::Routine EventUI::InputKeyboard() {
    const PlayerData* before = PlayerData::one.get();
    const std::string old = before == nullptr ? std::string() : before->myName;
    engine::ScreenKeyboard::Options options;
    options.placeholder = old;
    // The entry field shows how much of the name is kept; CutName still counts 16-bit units.
    options.characterLimit = kNameUnits;
    const std::shared_ptr<engine::ScreenKeyboard> entry = engine::ScreenKeyboard::Open(old, options);
    keyboard = entry;
    while (!entry->done())
        co_await engine::NextFrame();
    // Cancelling (or another keyboard taking the focus) keeps the old name, as an empty text does.
    const bool confirmed = entry->status() == engine::ScreenKeyboard::Status::Done;
    std::string entered = confirmed ? CutName(entry->text()) : std::string();
    if (keyboard == entry) keyboard.reset();
    if (PlayerData* player = PlayerData::one.get()) {
        if (player->myName.empty()) player->myName = GameManager::Str(1);
        if (entered.empty()) entered = player->myName;
        player->myName = entered;
        player->SaveOption();
        player->UpdateUserName(entered);
    }
    ++CurrentLine;
    CorInput = {};
}

}  // namespace game
