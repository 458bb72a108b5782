#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Picture.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// A figure of a staged scene: a body sprite with a shadow that can be flipped, tilted, made to hop
// or shake, and laid down.
class Actor : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> myImage;   // the body (a child of the figure)
    engine::Ref<engine::SpriteRenderer> myShadow;  // shows the body's sprite, mirrored with it
    // The body's offset from the figure's origin, applied every frame.
    engine::Vec3 Pitch{};
    bool isDead = false;

    void Reset(engine::PictureRef spr);
    void Flip(bool flip);
    void SetRotation(float degree);
    void SetSpriteScale(engine::Vec3 scale);
    void SetPosition(engine::Vec3 pos);
    void SetScale(engine::Vec3 scale);
    // 0 stand, 1 hop, 2 lie down, 3 shake; other numbers do nothing.
    void Motion(int num);
    // Speech and emotions have no effect.
    void Talk(const std::string& Text);
    void Yell(const std::string& Text);
    void Think(const std::string& Text);
    void Emo(int num);

    engine::Routine Jump();
    engine::Routine Shake();

protected:
    void Update() override;
};

}  // namespace game
