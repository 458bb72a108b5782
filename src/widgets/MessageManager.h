#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"

namespace game {

class MessageBox;

// The one modal message box of the main scene. A caller hands over a title, a text, an optional
// picture, a button set and an accept callback and returns at once; the service shows one box at a
// time over a dimmed backdrop, and a request made while a box is open waits its turn. The callback
// runs only when the box closes with OK or Yes.
class MessageManager : public engine::Component {
public:
    using MessageCallback = std::function<void()>;

    // The box template: a copy is made for each request and destroyed after it closes.
    engine::Template BoxTemplate;
    // The result slot that the next box gets.
    int NextMessageIndex = 0;
    // The result ring: 0 while the box of that slot is open, its result afterwards. At least one
    // slot (an empty ring gets one, logged, when the service starts).
    std::vector<int> MessageResult = std::vector<int>(8, 0);
    // The full-screen backdrop.
    engine::Ref<engine::Image> BlackScreen;
    // The requested backdrop state; pop-up boxes set and clear it too.
    bool SetBalckScreen = false;
    float Alpha = 0.0f;
    // A box is open.
    bool isOn = false;
    // The accept callback of the open box.
    MessageCallback myCallBack;

    // Requests a box and returns; when no box is open it is made within the call.
    // IconNum: below 0 no picture; 0 to 99 a hero-class picture; 100 to 999 a guild-member picture
    // (IconNum - 100); 1000 and above the template's own picture. buttonType 0: OK, otherwise Yes/No.
    void SetMessage(std::string title, std::string text, int IconNum, int buttonType,
                    MessageCallback CallBack);
    // The request routine behind SetMessage, for callers that start it themselves on the manager.
    engine::Routine DoSetMessage(std::string title, std::string text, int IconNum, int buttonType,
                                 MessageCallback CallBack);
    // The open box's report of its result; only its first report counts.
    void GetMessageButtonResult(int index, int result);

    // The box that is open now, or null.
    MessageBox* openBox() const { return openBox_.get(); }
    // The box made ahead for the next request, out of sight; null while none is ready.
    engine::Object* spareBox() const { return spare_.get(); }

    static constexpr float kBackdropAlpha = 0.6f;
    static constexpr float kBackdropSpeed = 3.0f;  // alpha per second
    static constexpr double kRetrySeconds = 0.5;

protected:
    void Awake() override;
    void Update() override;

private:
    void StepBackdrop(float d);
    // Making a box is the costliest part of opening one, and requests come on busy frames (a
    // battle's outcome): a fresh box is made ahead on a quiet frame, under an inactive holder so
    // that none of its components wakes before it is used.
    void MakeSpare();
    // The spare moved under the service, where a box made for the request would be; null when
    // there is none (or it was made from another template).
    engine::Object* TakeSpare();

    engine::Ref<MessageBox> openBox_;
    int openIndex_ = -1;
    engine::Ref<engine::Object> spareHolder_;
    engine::Ref<engine::Object> spare_;
    std::string spareTemplate_;
};

}  // namespace game
