/*
 * Builds the screen that presents a newly gained class and stores its light images, picture and
 * texts in the menu. The title and the button caption get their words here, while the picture,
 * name and description are left empty for the menu.
 */
#include "scenes/screens/NewClassScreen.h"

#include <string>

#include "scenes/screens/ScreenLayout.h"
#include "screens/NewCharaMenu.h"

namespace game {

using namespace screens_layout;

namespace {

constexpr Words kTitleWords{"새로운 직업!", "A New Class!", "新しいクラス！"};
constexpr Words kDetailsWords{"자세히 보기", "Details", "詳しく見る"};

}  // namespace

void BuildNewClassScreen(engine::Object& content, NewCharaMenu& menu) {
    // The beams, the core and the picture share the centre (0, 150) and are created from back to
    // front. Moving the picture ahead of the lights would put the translucent fills over it.
    const engine::Vec2 beams[] = {{900.0f, 120.0f}, {120.0f, 700.0f}, {600.0f, 600.0f}};
    for (std::size_t i = 0; i < std::size(beams); ++i) {
        engine::Object& beam = Element(content, "LightBeam" + std::to_string(i), {0.0f, 150.0f}, beams[i]);
        menu.LightBeams.emplace_back(&Fill(beam, {1.0f, 0.95f, 0.7f, 0.18f}));
    }
    engine::Object& core = Element(content, "LightCore", {0.0f, 150.0f}, {360.0f, 360.0f});
    menu.LightCore = &Fill(core, {1.0f, 0.9f, 0.55f, 0.55f});
    menu.myCharacter = &PictureElement(content, "myCharacter", {0.0f, 150.0f}, {460.0f, 460.0f});
    menu.myTitle = &WordsLabel(content, "myTitle", {0.0f, 560.0f}, {1000.0f, 110.0f}, 76, kTitleWords);
    menu.myName = &Label(content, "myName", {0.0f, -190.0f}, {1000.0f, 90.0f}, 60,
                         engine::TextAnchor::MiddleCenter, true);
    menu.myDesc =
        &Label(content, "myDesc", {0.0f, -340.0f}, {940.0f, 190.0f}, 36, engine::TextAnchor::UpperCenter);
    const engine::Ref<NewCharaMenu> self(menu);
    engine::Text* caption = nullptr;
    TextButton(
        content, "CheckData", {0.0f, -560.0f}, {400.0f, 120.0f}, -1,
        [self] {
            if (NewCharaMenu* m = self.get()) m->CheckData();
        },
        &caption);
    // The button was made with text id -1, so its label has no words until they are added here.
    AddWords(*caption, kDetailsWords);
}

}  // namespace game
