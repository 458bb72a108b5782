#pragma once

#include "engine/Component.h"

namespace game {

// The main scene's guard: a main scene that starts without a progress record (started on its own)
// goes back to the start scene, which creates the record.
class ReloadFirstScene : public engine::Component {
public:
    static constexpr int kStartScene = 0;

protected:
    void Start() override;
};

}  // namespace game
