#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Picture.h"
#include "engine/ui/SpriteRenderer.h"

namespace game {

// The sky behind the town, following the roster's 15-minute clock: each sky's stretch ends at its
// SkyTime entry, and across a stretch the next sky fades in over the current one.
class ChangeSky : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> NextSky;
    engine::Ref<engine::SpriteRenderer> NowSky;
    engine::Color skyColor{};
    std::vector<engine::PictureRef> Sky;  // at least 2
    float currentTime = 0.0f;             // minutes into the roster period
    std::vector<float> SkyTime;           // strictly ascending, the first above 0
    int currentSky = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void FirstState();
    engine::PictureRef SkyAt(std::size_t i) const;
};

}  // namespace game
