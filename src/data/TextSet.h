#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TitleRaise.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// Fills an interface text from the text table in the player's language and gives it the
// language's font; refreshes at every enabling and on the message "SetFont".
class TextSet : public engine::Component {
public:
    int textNum = 0;
    // The numbers for the placeholders; with useFormatter, the TextIds the pattern selects.
    std::vector<int> textNums;
    bool useFormatter = false;
    // "@" and a digit d stand for the text of TextId textNums[d]; other characters are copied.
    std::string FormatString;
    bool isTitle = false;
    engine::Ref<engine::Text> myText;
    int myLanguage = 0;
    int PrevLanguage = 0;

    void SetText();
    void SetFont();
    // A preview from the object named "TextData", always in Korean, placeholders unfilled.
    void SetTextEditor();

    // The pattern with each "@d" replaced by text(textNums[d]); an "@" that selects nothing is
    // dropped with what follows it.
    static std::string Format(std::string_view pattern, const std::vector<int>& textNums,
                              const std::function<std::string(int)>& text);

protected:
    void OnEnable() override { SetFont(); }
    void Start() override;
    void OnMessage(std::string_view name) override;

private:
    engine::Routine FillWhenReady();

    TitleRaise raise_;
};

}  // namespace game
