#pragma once

#include <string_view>
#include <vector>

#include "data/TitleRaise.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Gives an interface text whose words other code sets the font, line spacing and size of the
// player's language; refreshes at every enabling and on the message "SetFont".
class FontChanger : public engine::Component {
public:
    bool isTitle = false;
    int myLanguage = 0;
    int PrevLanguage = 0;
    engine::Ref<engine::Text> myText;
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
    TitleRaise raise_;
};

}  // namespace game
