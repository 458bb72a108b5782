#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

// What the interface's and the scene's font changers share: when the player's language differs
// from the one last applied, the text (TextT) gets the language's font and, where the lists reach,
// its line spacing and size; refreshes at every enabling and on the message "SetFont".
template <class TextT>
class LanguageFont : public engine::Component {
public:
    bool isTitle = false;
    int myLanguage = 0;
    engine::Ref<TextT> myText;
    bool ChangeLineSpace = false;
    std::vector<float> LineSpaces;  // by LanguageCode
    bool ChangeSize = false;
    std::vector<int> FontSizes;  // by LanguageCode

    void SetFont();

protected:
    void OnEnable() override { SetFont(); }
    void Start() override;
    void OnMessage(std::string_view name) override;

    // Finds the parts the changer works on.
    virtual void Find();
    // Runs once the new language is set, before the spacing and the size change.
    virtual void LanguageChanged(TextT& /*text*/, int /*previousLanguage*/) {}
    virtual void Resize(TextT& text, int size);
};

}  // namespace game
