#include "widgets/MessageManager.h"

#include <utility>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "widgets/MessageBox.h"

namespace game {

void MessageManager::Awake() {
    if (MessageResult.empty()) {
        engine::Log::Warning("The message result ring is empty; it gets one slot");
        MessageResult.assign(1, 0);
    }
}

void MessageManager::SetMessage(std::string title, std::string text, int IconNum, int buttonType,
                                MessageCallback CallBack) {
    StartRoutine(DoSetMessage(std::move(title), std::move(text), IconNum, buttonType, std::move(CallBack)));
}

engine::Routine MessageManager::DoSetMessage(std::string title, std::string text, int IconNum, int buttonType,
                                             MessageCallback CallBack) {
    while (isOn) {
        co_await engine::WaitSeconds(kRetrySeconds);
    }
    if (!BoxTemplate) {
        engine::Log::Error("Message box \"" + title + "\" not shown: no message box template");
        co_return;
    }

    isOn = true;
    if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 1;
    myCallBack = std::move(CallBack);
    SetBalckScreen = true;

    if (MessageResult.empty()) MessageResult.assign(1, 0);
    if (NextMessageIndex < 0 || NextMessageIndex >= static_cast<int>(MessageResult.size()))
        NextMessageIndex = 0;

    engine::Object* made = TakeSpare();
    if (made == nullptr) made = engine::Instantiate(BoxTemplate, &object());
    MessageBox* box = made == nullptr ? nullptr : made->GetComponent<MessageBox>();
    if (box == nullptr) {
        engine::Log::Error("Message box \"" + title + "\" not shown: the template \"" + BoxTemplate.name +
                           "\" made no message box");
        if (made != nullptr) engine::Destroy(made);
        isOn = false;
        myCallBack = nullptr;
        SetBalckScreen = false;
        if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 0;
        co_return;
    }
    box->Index = NextMessageIndex;
    box->Owner = this;
    MessageResult[static_cast<std::size_t>(NextMessageIndex)] = 0;
    made->SetActive(true);
    made->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    openBox_ = box;
    openIndex_ = NextMessageIndex;

    box->Play(std::move(title), std::move(text), IconNum, buttonType);

    ++NextMessageIndex;
    if (NextMessageIndex >= static_cast<int>(MessageResult.size())) NextMessageIndex = 0;
}

void MessageManager::GetMessageButtonResult(int index, int result) {
    // Only the open box answers, and only once: a late or repeated report must neither pay twice
    // nor close a box that a callback has opened since.
    if (!isOn || index != openIndex_) {
        engine::Log::Warning("Message result " + std::to_string(result) + " of box " + std::to_string(index) +
                             " ignored: that box is not open");
        return;
    }
    isOn = false;
    openBox_.reset();
    openIndex_ = -1;
    if (index >= 0 && index < static_cast<int>(MessageResult.size()))
        MessageResult[static_cast<std::size_t>(index)] = result;
    // Reset before the callback runs: a box opened by the callback sets the menu depth to 1 and
    // requests the backdrop, and clearing them afterwards would undo that.
    if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 0;
    SetBalckScreen = false;

    // Taken out before it runs, so that a box it opens gets a callback of its own.
    MessageCallback callback = std::move(myCallBack);
    myCallBack = nullptr;
    // A negative result closes the box without running the callback.
    if (result >= 0 && callback) callback();
}

void MessageManager::MakeSpare() {
    if (spare_ || !BoxTemplate) return;
    if (!spareHolder_) {
        engine::Object& holder = object().runtime().CreateObject("SpareMessageBox", &object());
        // The same area as the service's own, so the box lays out as it will under the service.
        auto& area = holder.AddComponent<engine::RectTransform>();
        area.SetAnchors(engine::AnchorPreset::Stretch);
        area.SetSizeDelta({0.0f, 0.0f});
        holder.SetActive(false);
        spareHolder_ = &holder;
    }
    spare_ = engine::Instantiate(BoxTemplate, spareHolder_.get());
    spareTemplate_ = BoxTemplate.name;
}

engine::Object* MessageManager::TakeSpare() {
    engine::Object* box = spare_.get();
    spare_.reset();
    if (box == nullptr) return nullptr;
    if (spareTemplate_ != BoxTemplate.name) {
        engine::Destroy(box);
        return nullptr;
    }
    box->transform().SetParent(&transform(), false);
    return box;
}

void MessageManager::Update() {
    MakeSpare();
    if (isOn && !openBox_) {
        // The box went away without an answer (destroyed from outside): free the service so that
        // waiting requests are not stuck behind it.
        engine::Log::Warning("Message box " + std::to_string(openIndex_) + " vanished without a result");
        isOn = false;
        openIndex_ = -1;
        myCallBack = nullptr;
        SetBalckScreen = false;
        if (GameManager* gm = GameManager::one.get()) gm->MenuDepth = 0;
    }
    StepBackdrop(engine::Time::deltaTime());
}

// At 3 per second the fade to 0.6 takes about 0.2 s. Alpha advances even without a backdrop image.
void MessageManager::StepBackdrop(float d) {
    engine::Image* backdrop = BlackScreen.get();
    engine::Object* shown = backdrop == nullptr ? nullptr : &backdrop->object();
    if (SetBalckScreen) {
        if (shown != nullptr && !shown->activeSelf()) shown->SetActive(true);
        if (Alpha < kBackdropAlpha) {
            Alpha += kBackdropSpeed * d;
            if (backdrop != nullptr) backdrop->SetColor({0.0f, 0.0f, 0.0f, Alpha});
        }
        return;
    }
    if (Alpha > 0.0f) {
        Alpha -= kBackdropSpeed * d;
        if (Alpha < 0.0f) {
            Alpha = 0.0f;
            if (shown != nullptr) shown->SetActive(false);
        }
        if (backdrop != nullptr) backdrop->SetColor({0.0f, 0.0f, 0.0f, Alpha});
    }
    // The step above hides the image only when Alpha falls below 0; this covers landing on exactly
    // 0 and a backdrop found active while Alpha is already 0.
    if (Alpha <= 0.0f && shown != nullptr && shown->activeSelf()) shown->SetActive(false);
}

}  // namespace game
