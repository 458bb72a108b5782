#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One cell of a character list. It shows its entry only once the player has it (an open class, a
// member who joined, a monster killed); other cells stay blank and ignore taps.
class HeroIcon : public engine::Component {
public:
    bool isHero = false;
    bool isMob = false;
    engine::Ref<engine::Text> Name;
    engine::Ref<engine::Text> Level;
    engine::Ref<engine::Image> Icon;
    // Entry number = row of the list's table.
    int MyNum = 0;
    bool isReleased = false;
    engine::Color BackColor{0.1f, 0.1f, 0.15f, 0.8f};
    bool onCursor = false;
    // The cell's own frame, its background (marks the selection) and the current-class mark.
    engine::Ref<engine::Image> Frame;
    engine::Ref<engine::Image> Back;
    engine::Ref<engine::Object> CurrentMark;
    engine::Ref<engine::Text> CurrentMarkText;

    void SetIcon();
    void SetBackground(bool OnOff);
    void ClickMyIcon();

    static constexpr engine::Color kSelected{1.0f, 0.6f, 0.2f, 0.4f};
    // A monster picture is drawn at most this many times its own size.
    static constexpr float kMonsterZoom = 2.8f;
};

}  // namespace game
