#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/MathTypes.h"

namespace engine {

// An orthographic camera looking along +z at the world, centred on its object's position. The
// viewport runs from (0, 0) at the bottom left of the screen to (1, 1) at the top right; a screen
// point is its viewport point times the screen width and height.
class Camera : public Component {
public:
    // Half the height of the view in world units.
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float s) { orthographicSize_ = s > 0.0f ? s : orthographicSize_; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The camera the world is drawn through: the first live camera enabled, or null.
    static Camera* main();

    float aspect() const;         // screen width / height
    float pixelsPerUnit() const;  // screen pixels per world unit
    // z of a viewport or screen point is the distance in front of the camera.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5.0f;
    Color background_ = Color::Black();
};

}  // namespace engine
