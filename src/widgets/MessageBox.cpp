#include "widgets/MessageBox.h"

#include <utility>

#include "data/SpriteSet.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "widgets/BoxZoom.h"
#include "widgets/MessageManager.h"

namespace game {
namespace {

void PlaySound(int num) {
    if (GameManager* gm = GameManager::one.get()) gm->PlaySound(num);
}

void Show(const engine::Ref<engine::Object>& o, bool on) {
    if (engine::Object* p = o.get()) p->SetActive(on);
}

}  // namespace

void MessageBox::Start() {
    // The state the opening routine starts from.
    Initialized = false;
    BoxZoom::SetScale(transform(), 0.0f);
}

void MessageBox::Update() {
    GameManager* gm = GameManager::one.get();
    // The back key is ignored unless MenuDepth is exactly 1.
    if (gm != nullptr && gm->MenuDepth == 1 && engine::Input::GetKeyDown(engine::Key::Escape)) GetButton(-1);
}

void MessageBox::Play(std::string title, std::string text, int IconNum, int buttonType) {
    const bool withIcon = IconNum >= 0;
    Show(TextMessage, !withIcon);
    Show(IconMessage, withIcon);
    if (withIcon) ShowPicture(IconNum);

    engine::Object* layout = withIcon ? IconMessage.get() : TextMessage.get();
    engine::Object* first = layout == nullptr ? nullptr : layout->GetChild(0);
    engine::Text* body = first == nullptr ? nullptr : first->GetComponent<engine::Text>();
    if (body != nullptr) {
        body->SetText(std::move(text));
    } else {
        engine::Log::Warning("Message box \"" + title + "\": its layout has no text for the message");
    }

    Show(OKButtonSet, buttonType == 0);
    Show(YesNoButtonSet, buttonType != 0);
    // The title is moved out here, after the warning above has read it.
    if (engine::Text* t = TitleText.get()) t->SetText(std::move(title));

    corZoomIn = StartRoutine(ZoomIn());
}

void MessageBox::ShowPicture(int IconNum) {
    if (IconNum >= 1000) return;  // the template's own picture
    GameManager* gm = GameManager::one.get();
    const bool hero = IconNum < 100;
    const int entry = hero ? IconNum : IconNum - 100;
    const SpriteSet* list =
        gm == nullptr ? nullptr : (hero ? gm->HeroSpriteData.get() : gm->NPCSpriteData.get());
    const char* kind = hero ? "hero-class" : "guild-member";
    // A number from a table or a script: check it before it picks a picture, and keep the
    // template's picture when it names none.
    if (list == nullptr || entry >= static_cast<int>(list->Images.size()) ||
        list->Images[static_cast<std::size_t>(entry)].empty()) {
        const std::size_t count = list == nullptr ? 0 : list->Images.size();
        engine::Log::Warning("Message box picture " + std::to_string(IconNum) + ": no " + kind + " picture " +
                             std::to_string(entry) + " (the list has " + std::to_string(count) + ")");
        return;
    }
    if (engine::Image* icon = Icon.get())
        icon->SetPicture(engine::GetPicture(list->Images[static_cast<std::size_t>(entry)]));
}

void MessageBox::GetButton(int result) {
    // Presses during the growth are lost; after the first result the box only shrinks.
    if (!Initialized || answered_) return;
    // Set before the report, so a press made while the service handles the result is ignored too.
    answered_ = true;
    // A press can arrive during the bounce; left running, ZoomIn would set the scale in the same
    // frames as ZoomOut.
    StopRoutine(corZoomIn);
    corZoomIn = {};
    StartRoutine(ZoomOut());
    PlaySound(result < 0 ? 32 : (result == 0 ? 11 : 22));

    MessageManager* service = Owner.get();
    // Without an owner, the result goes to the game manager's message service.
    if (service == nullptr && GameManager::one) service = GameManager::one->myMessage.get();
    if (service != nullptr) {
        service->GetMessageButtonResult(Index, result);
    } else {
        engine::Log::Warning("Message box " + std::to_string(Index) + " has no service to report to");
    }
}

engine::Routine MessageBox::ZoomIn() {
    PlaySound(4);
    BoxZoom zoom = BoxZoom::Grow();
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    // Set before the bounce, so the box already takes presses while it settles.
    Initialized = true;
    zoom = BoxZoom::Bounce();
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    corZoomIn = {};
}

engine::Routine MessageBox::ZoomOut() {
    // At 0.1 seconds the scale falls by 10 a second, so it is 0.5 after 0.05 seconds.
    BoxZoom zoom = BoxZoom::Shrink(kShrinkSeconds);
    while (zoom.Step(transform())) {
        co_await engine::NextFrame();
    }
    // Removes the whole box object, not just this component.
    engine::Destroy(&object());
}

}  // namespace game
