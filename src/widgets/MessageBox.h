#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class MessageManager;

// One message box, the component of the box template. It grows in, takes one press (a button or
// the back key), reports the result to its service and shrinks away.
class MessageBox : public engine::Component {
public:
    // The box's slot in the service's result ring; set by the service.
    int Index = 0;
    // The two body layouts; the first child of each carries the text that gets the message.
    engine::Ref<engine::Object> TextMessage;
    engine::Ref<engine::Object> IconMessage;
    engine::Ref<engine::Object> OKButtonSet;
    engine::Ref<engine::Object> YesNoButtonSet;
    engine::Ref<engine::Text> TitleText;
    // The picture of the icon layout.
    engine::Ref<engine::Image> Icon;
    // The box takes presses; false until its growth is over.
    bool Initialized = false;
    engine::RoutineHandle corZoomIn;
    // The service that made the box and hears its result; set by the service.
    engine::Ref<MessageManager> Owner;

    // Fills and opens the box; called by the service.
    void Play(std::string title, std::string text, int IconNum, int buttonType);
    // The target of every button (OK 0, Yes positive, No negative) and of the back key (-1).
    void GetButton(int result);

    // The box has given its result; later presses are ignored.
    bool answered() const { return answered_; }

    // The growth and bounce are those of every pop-up box (BoxZoom); a message box shrinks faster.
    static constexpr float kShrinkSeconds = 0.1f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine ZoomIn();
    engine::Routine ZoomOut();
    void ShowPicture(int IconNum);

    bool answered_ = false;
};

}  // namespace game
