#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CharaInfoPopup;

// The new-class reveal: the music fades, a core of light pops, beams open, the class picture fades
// in and the title and name pop in. Its button opens the class's character pop-up.
class NewCharaMenu : public engine::Component {
public:
    engine::Ref<engine::Image> myCharacter;
    engine::Ref<engine::Image> LightCore;
    std::vector<engine::Ref<engine::Image>> LightBeams;
    engine::Ref<engine::Text> myTitle;
    engine::Ref<engine::Text> myName;
    engine::Ref<engine::Text> myDesc;
    int myIndex = 0;
    engine::Ref<CharaInfoPopup> Popup;

    // Resets the screen to hero class CharaNum and starts the reveal.
    void Play(int CharaNum);
    void Reset(int CharaNum);
    // Opens the character pop-up of the class shown.
    void CheckData();

    engine::Routine PlayGatcha();
    engine::Routine PlayTitle();
    engine::Routine StartLightBeam(float dur);

    static constexpr int kRevealTrack = 10;
};

}  // namespace game
