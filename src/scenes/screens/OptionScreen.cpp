#include "scenes/screens/OptionScreen.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "scenes/SceneWords.h"
#include "scenes/screens/ScreenLayout.h"
#include "screens/OptionMenu.h"

namespace game {

using namespace screens_layout;
using engine::Vec2;

namespace {

constexpr Words kMusicWords{"배경 음악", "Music", "BGM"};
constexpr Words kSoundWords{"효과음", "Sound Effects", "効果音"};
constexpr Words kCloudWords{"클라우드 저장", "Cloud Save", "クラウドセーブ"};
constexpr Words kLanguageWords{"언어", "Language", "言語"};
constexpr Words kTiltWords{"배경 움직임", "Background Tilt", "背景の傾き"};
constexpr Words kResetWords{"진행 초기화", "Reset Progress", "データ初期化"};
constexpr Words kCancelWords{"취소", "Cancel", "キャンセル"};

// Returns the slider and hands the percent label back through the reference parameter. The label
// is a child of the row, not of the track, so it stands to the right of the slider.
engine::Slider& VolumeSlider(engine::Object& row, engine::Ref<engine::Text>& percent) {
    engine::Object& track = Element(row, "Slider", {90.0f, 0.0f}, {480.0f, 40.0f});
    Fill(track, {0.2f, 0.2f, 0.25f, 1.0f}, true);
    auto& slider = track.AddComponent<engine::Slider>();
    engine::Object& fill = Element(track, "Fill", {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* fillRect = fill.GetComponent<engine::RectTransform>();
    // Anchors on the track's corners with a zero size delta make the fill as large as the track,
    // whatever size it was created with.
    fillRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    fillRect->SetSizeDelta({0.0f, 0.0f});
    Fill(fill, {0.95f, 0.75f, 0.3f, 1.0f});
    engine::Object& handle = Element(track, "Handle", {0.0f, 0.0f}, {44.0f, 80.0f});
    Fill(handle, {1.0f, 0.93f, 0.76f, 1.0f});
    slider.SetFillRect(fillRect);
    slider.SetHandleRect(handle.GetComponent<engine::RectTransform>());
    percent = &Label(row, "Percent", {420.0f, 0.0f}, {140.0f, 70.0f}, 40, engine::TextAnchor::MiddleRight);
    return slider;
}

// The caption covers -480 to -100 of the row, which leaves the right part to the slider or the
// button; the button begins at 20.
engine::Object& Row(engine::Object& content, const std::string& name, float y, const Words& words) {
    engine::Object& row = Element(content, name, {0.0f, y}, {1000.0f, 150.0f});
    Fill(row, kRowBack);
    WordsLabel(row, "Caption", {-290.0f, 0.0f}, {380.0f, 80.0f}, 40, words, engine::TextAnchor::MiddleLeft);
    return row;
}

// A switch button on the right of a row: its highlight and its label.
engine::Button& RowButton(engine::Object& row, engine::Ref<engine::Image>* highlight,
                          engine::Ref<engine::Text>& label, std::function<void()> action) {
    engine::Text* caption = nullptr;
    engine::Button& b =
        TextButton(row, "Button", {230.0f, 0.0f}, {420.0f, 120.0f}, -1, std::move(action), &caption);
    // The label has no words yet: this helper adds none, so the text has to come through the
    // reference that the menu receives.
    label = caption;
    // Null means that the row has no on and off state to show, as for the language button, and no
    // lamp is made.
    if (highlight != nullptr) {
        engine::Object& lamp = Element(b.object(), "Highlight", {-180.0f, 0.0f}, {34.0f, 34.0f});
        *highlight = &Fill(lamp, {0.4f, 0.95f, 0.4f, 1.0f});
    }
    return b;
}

}  // namespace

void BuildOptionScreen(engine::Object& content, OptionMenu& menu) {
    const engine::Ref<OptionMenu> self(menu);
    // The rows are 150 high and their centres step down by 170, from 520 for music to -160 for
    // tilt. A new row has to keep that step and leave room for the reset button at -360.
    menu.Slider_Music = &VolumeSlider(Row(content, "Music", 520.0f, kMusicWords), menu.Text_Music);
    menu.Slider_Sound = &VolumeSlider(Row(content, "Sound", 350.0f, kSoundWords), menu.Text_Sound);
    RowButton(Row(content, "Cloud", 180.0f, kCloudWords), &menu.Back_CloudSave, menu.Text_CloudSave, [self] {
        if (OptionMenu* m = self.get()) m->Button_Cloud();
    });
    RowButton(Row(content, "Language", 10.0f, kLanguageWords), nullptr, menu.Text_Language, [self] {
        if (OptionMenu* m = self.get()) m->Button_Language();
    });
    RowButton(Row(content, "Tilt", -160.0f, kTiltWords), &menu.Back_MoveBackground, menu.Text_MoveBackground,
              [self] {
                  if (OptionMenu* m = self.get()) m->Button_Tilt();
              });
    engine::Text* caption = nullptr;
    TextButton(
        content, "ResetButton", {0.0f, -360.0f}, {480.0f, 120.0f}, -1,
        [self] {
            if (OptionMenu* m = self.get()) m->Button_Reset();
        },
        &caption);
    // The caption pointer is used again for the box's two buttons, so the words go in before the
    // next TextButton call changes it.
    AddWords(*caption, kResetWords);

    // The confirmation box over the rows.
    engine::Object& box = Element(content, "ResetConfirmBox", {0.0f, 0.0f}, {940.0f, 620.0f});
    // The backing takes presses, so a tap beside the box's buttons does not reach the rows under
    // it.
    Fill(box, kBoxBack, true);
    WordsLabel(box, "Title", {0.0f, 230.0f}, {860.0f, 80.0f}, 50, kResetWords);
    menu.Text_ResetHint =
        &Label(box, "Hint", {0.0f, 110.0f}, {860.0f, 140.0f}, 36, engine::TextAnchor::MiddleCenter);
    engine::Object& field = Element(box, "confirmInput", {0.0f, -40.0f}, {700.0f, 110.0f});
    Fill(field, {0.95f, 0.93f, 0.88f, 1.0f}, true);
    auto& input = field.AddComponent<engine::InputField>();
    engine::Text& typed =
        Label(field, "Text", {0.0f, 0.0f}, {660.0f, 90.0f}, 44, engine::TextAnchor::MiddleCenter);
    // Replaces the ink that Label gives, because the field's backing is nearly white and the typed
    // text has to stand out from it.
    typed.SetColor({0.1f, 0.1f, 0.12f, 1.0f});
    // The field shows its content through this label, so the label has to exist before it is
    // handed over.
    input.SetTextComponent(&typed);
    input.SetSingleLine(true);
    menu.confirmInput = &input;
    TextButton(
        box, "OK", {-200.0f, -210.0f}, {300.0f, 110.0f}, -1,
        [self] {
            if (OptionMenu* m = self.get()) m->CheckResetConfirm();
        },
        &caption);
    AddWords(*caption, kOkWords);
    TextButton(
        box, "Cancel", {200.0f, -210.0f}, {300.0f, 110.0f}, -1,
        [self] {
            if (OptionMenu* m = self.get()) m->CloseConfirmBox();
        },
        &caption);
    AddWords(*caption, kCancelWords);
    // The box is hidden as soon as it is complete; the menu opens and closes it through
    // ResetConfirmBox.
    box.SetActive(false);
    menu.ResetConfirmBox = &box;
}

}  // namespace game
