#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Picture.h"
#include "engine/ui/SpriteRenderer.h"
#include "widgets/Waypoint.h"

namespace game {

// One town walker: dressed as a guild member by the spawner, it waits and walks its route point by
// point, wobbling as it walks, and frees itself at the end.
class MoveWaypoint : public engine::Component {
public:
    std::vector<engine::Ref<Waypoint>> myWaypoint;
    engine::PictureRef mySprite;
    int myNumber = -1;  // the guild-member row shown, -1 for none
    engine::Ref<engine::SpriteRenderer> myCharacter;
    float speed = 1.0f;  // units per second
    int nowWaypoint = 0;
    float Delay = 0.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Waypoint* Point(int i) const;
    void Dress();
    bool dressed_ = false;
};

}  // namespace game
