#pragma once

#include "engine/Component.h"

namespace game {

// The staff roll's scrolling content: rises by Speed units a second from where it was enabled and,
// past MaxScroll or on a touch once past 50 units, hides the roll (its parent). In the Credit state
// that also returns the game to the replay list; in any other state it changes no state.
class AutoScroll : public engine::Component {
public:
    float Speed = 10.0f;
    float MaxScroll = 4000.0f;
    float scrollY = 0.0f;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Close();
};

}  // namespace game
