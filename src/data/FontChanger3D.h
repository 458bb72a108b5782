#pragma once

#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/WorldRenderer.h"
#include "engine/ui/WorldText.h"

namespace game {

// Gives a text drawn in the scene the font, line spacing and size of the player's language;
// refreshes at every enabling and on the message "SetFont". It never moves the text.
class FontChanger3D : public engine::Component {
public:
    bool isTitle = false;
    int myLanguage = 0;
    engine::Ref<engine::WorldText> myText;
    // What draws the text; the world text draws with the font it is given.
    engine::Ref<engine::WorldRenderer> myRenderer;
    bool ChangeLineSpace = false;
    std::vector<float> LineSpaces;  // by LanguageCode
    bool ChangeSize = false;
    std::vector<int> FontSizes;  // by LanguageCode

    void SetFont();

protected:
    void OnEnable() override { SetFont(); }
    void Start() override;
    void OnMessage(std::string_view name) override;

private:
    void Find();
};

}  // namespace game
