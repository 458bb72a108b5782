/*
 * Takes a figure along its route by alternating two states in Update: standing until Delay runs
 * out, then stepping towards the current point, whose successor supplies the next delay and
 * facing. Enabling only clears dressed_, which makes the next Update call Dress. At the end of the
 * route the walker rewinds to the first point, gives up its picture and number and deactivates its
 * object, ready to be sent out again.
 */
#include "widgets/MoveWaypoint.h"

#include <cmath>

#include "engine/Time.h"

namespace game {

// Null means either an index outside the route or an empty reference in it, so callers test the
// result.
Waypoint* MoveWaypoint::Point(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= myWaypoint.size()) return nullptr;
    return myWaypoint[static_cast<std::size_t>(i)].get();
}

void MoveWaypoint::OnEnable() {
    dressed_ = false;
}

void MoveWaypoint::Dress() {
    dressed_ = true;
    engine::SpriteRenderer* figure = myCharacter.get();
    const Waypoint* point = Point(nowWaypoint);
    if (figure == nullptr || point == nullptr) return;
    figure->SetPicture(mySprite);
    // The figure starts on its current point, so once the delay is over the first walking step
    // finds distance 0 and goes straight on to the next point.
    figure->transform().SetPosition(point->transform().position());
    figure->SetFlipX(point->isLeft);
    Delay = static_cast<float>(point->WaitDelay);
}

void MoveWaypoint::Update() {
    // Dressed on the first frame after each enabling, once the spawner has given the picture.
    if (!dressed_) Dress();
    engine::SpriteRenderer* figure = myCharacter.get();
    if (figure == nullptr || myWaypoint.empty()) return;
    engine::Transform& body = figure->transform();
    const float d = engine::Time::deltaTime();
    if (Delay > 0.0f) {
        body.SetLocalRotation(0.0f);
        Delay -= d;
    } else if (const Waypoint* target = Point(nowWaypoint)) {
        const float T = static_cast<float>(engine::Time::time());
        // Swings the rotation between -6 and 2.
        body.SetLocalRotation(4.0f * std::sin(40.0f * T) - 2.0f);
        const engine::Vec3 at = body.position();
        const engine::Vec3 to = target->transform().position();
        const float distance = engine::Vec3::Distance(at, to);
        // Far from the point, it moves by one frame's share: at speed 1, 0.02 s and distance 0.5
        // that is 4 percent of the way. Nearer than one step it lands exactly, which also keeps a
        // zero distance out of the division.
        if (distance > speed * d) {
            body.SetPosition(at + (to - at) * (speed * d / distance));
        } else {
            body.SetPosition(to);
            ++nowWaypoint;
            if (static_cast<std::size_t>(nowWaypoint) >= myWaypoint.size()) {
                nowWaypoint = 0;
                if (const Waypoint* first = Point(0)) body.SetPosition(first->transform().position());
                mySprite = nullptr;
                // Releases the row, so that the spawner may show this member again.
                myNumber = -1;
                object().SetActive(false);
            }
            if (const Waypoint* next = Point(nowWaypoint)) {
                Delay = static_cast<float>(next->WaitDelay);
                figure->SetFlipX(next->isLeft);
            }
        }
    }
    // A lower figure gets a higher order: y 1.26 gives -12, y -0.5 gives 5.
    figure->SetSortingOrder(static_cast<int>(std::trunc(body.position().y * -10.0f)));
}

}  // namespace game
