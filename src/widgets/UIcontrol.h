#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The show and hide transition of one interface element: it slides in from an offset, grows from
// nothing and fades in, and the reverse when it hides. Offsets, delays, durations and which of
// these change are set with the content.
class UIcontrol : public engine::Component {
public:
    // Wait before the transition starts, in seconds.
    float delay = 0.0f;
    // Length of the transition, in seconds.
    float duration = 0.3f;
    // The local offset the element slides in from; zero means no movement.
    engine::Vec3 delta{};
    // What the alpha and the simple switch act on; gathered or set with the content.
    std::vector<engine::Ref<engine::Image>> myImages;
    std::vector<engine::Ref<engine::Text>> myTexts;
    // Play the show transition whenever the element is enabled.
    bool playAuto = false;
    bool changeScale = true;
    bool changeAlpha = false;
    // No transition: showing and hiding only switch the drawing of the images and texts.
    bool SimpleActive = false;
    // Gather the images and texts when the element is initialised.
    bool getAutoComponent = true;
    engine::Vec3 StartPosition{};
    engine::Vec3 FinalPosition{};
    bool Initialized = false;
    engine::RoutineHandle CorEnable;
    engine::RoutineHandle CorDisable;

    // Shows (true) or hides one element.
    void Fade(bool OnOff);
    // Puts the element at the start of its show transition.
    void Reset();
    // Takes the positions and lists once.
    void Initialize();
    engine::Routine PlayEnable();
    engine::Routine PlayDisable();

protected:
    void OnEnable() override;
    void Start() override;

private:
    bool Moves() const { return !(delta == engine::Vec3{}); }
    void SetAlpha(float a);
};

}  // namespace game
