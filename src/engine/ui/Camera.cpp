/*
 * Converts between world, viewport and screen points for an orthographic view, with the viewport
 * as the middle step in both directions. Enabled cameras sit in one shared list whose first entry
 * is the main camera.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/Screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera* Camera::main() {
    const auto& r = Registry();
    return r.empty() ? nullptr : r.front();
}

void Camera::OnEnable() {
    // Joins at the back, so a main camera switched off and on again yields its place to the next
    // one in the list.
    Registry().push_back(this);
}

void Camera::OnDisable() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::pixelsPerUnit() const {
    return static_cast<float>(Screen::height()) / (2.0f * orthographicSize_);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 c = transform().position();
    // With size 5 on a 1080 x 1920 screen the view is 10 high and 5.625 wide, so a point 5 above
    // the camera lands at viewport y 1.
    const float h = 2.0f * orthographicSize_;
    const float w = h * aspect();
    return {(world.x - c.x) / w + 0.5f, (world.y - c.y) / h + 0.5f, world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    const Vec3 c = transform().position();
    const float h = 2.0f * orthographicSize_;
    const float w = h * aspect();
    return {c.x + (v.x - 0.5f) * w, c.y + (v.y - 0.5f) * h, c.z + v.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    return {s.x / static_cast<float>(Screen::width()), s.y / static_cast<float>(Screen::height()), s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

}  // namespace engine
