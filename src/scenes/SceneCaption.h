#pragma once

#include <optional>
#include <string_view>

#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// A scene caption's words in the three languages. The text table has no entries for the scenes'
// own captions (panel titles, button labels), so they come with the scene.
struct Words {
    const char* korean;
    const char* english;
    const char* japanese;
};

// A caption of a scene in the player's language and its font; refreshed at every enabling, at start
// (the progress record has chosen the language by then) and on "SetFont".
class SceneCaption : public engine::Component {
public:
    Words words{"", "", ""};
    bool isTitle = false;
    engine::Ref<engine::Text> myText;

    void Refresh() {
        engine::Text* text = myText.get();
        if (text == nullptr) return;
        const int language = CurrentLanguage();
        text->SetText(ByLanguage<const char*>(language, words.korean, words.english, words.japanese));
        if (std::optional<engine::Font> font = FontSet::OfTextTable(isTitle)) text->SetFont(*font);
    }

protected:
    void OnEnable() override { Refresh(); }
    void Start() override { Refresh(); }
    void OnMessage(std::string_view name) override {
        if (name == "SetFont") Refresh();
    }
};

}  // namespace game
