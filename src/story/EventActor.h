#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"

namespace game {

// One actor slot of the story stage: a figure, its shadow and its speech balloon. The object's own
// position is the actor's place on the stage and its scale the facing and the shrink; the figure's
// position carries the jump and the shake, its rotation the sway, nod and lying.
class EventActor : public engine::Component {
public:
    engine::Ref<engine::Image> myImage;
    // The speaker's name, "[ " + name + " ]".
    std::string Name;
    // The shadow: the same sprite, kept each frame at (x, y / 5, z) of the figure's local position.
    engine::Ref<engine::Image> myShadow;
    engine::Ref<engine::Image> myWordBalloon;
    engine::Ref<engine::Text> myWord;
    engine::Vec3 Pitch{};
    bool isDead = false;
    bool isFreeScale = false;
    float SpriteDefaultSize = 1.0f;
    bool Flipped = false;
    bool doShake = false;
    float wordBaloonY = 150.0f;

    // A standing figure with sprite spr; the facing is left as it was.
    void Reset(engine::PictureRef spr);
    void SetSpriteDefaultSize(float scale);
    // 1 turns the actor; any other value faces it normally. Also undoes a shrink.
    void SetFlip(int flip);
    void SetPosition(engine::Vec3 pos);
    void SetRotation(float degree);
    void SetScale(engine::Vec3 scale);
    void SetSpriteScale(engine::Vec3 scale);
    // MotionNumber: 0 stand, 1 jump, 2 lie dead, 3 short shake, 4 shrink away, 5 shake until stopped,
    // 6 nod; other numbers do nothing.
    void Motion(int num);
    // The script's Emo command; shows nothing.
    void Emo(int num);

    engine::Routine Jump();
    engine::Routine CountShake(float dur);
    engine::Routine Shake();
    engine::Routine Shrink();
    engine::Routine Nod();

    // The shadow's parent, which keeps it at the figure's feet.
    engine::Ref<engine::Object> ShadowAnchor;
    // Half the figure's box at size 1, in stage units, and how far below the middle its feet are.
    static constexpr float kFigureHalfHeight = 180.0f;
    static constexpr float kFeetBelowMiddle = 125.0f;

    // The balloon keeps this far inside the canvas's sides.
    static constexpr float kBalloonMargin = 10.0f;

protected:
    void LateUpdate() override;

private:
    // How far the balloon moves sideways to stay on the canvas; 0 while it fits above the actor.
    float EdgeShift() const;
};

}  // namespace game
