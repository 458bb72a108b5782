#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

// The options screen: music and sound volumes, the cloud-save mode, the language, the background
// tilt and the progress reset behind a typed confirmation word. Every setting is written to the
// preference store at once.
class OptionMenu : public engine::Component {
public:
    engine::Ref<engine::Image> Back_CloudSave;
    engine::Ref<engine::Text> Text_CloudSave;
    engine::Ref<engine::Text> Text_Language;
    engine::Ref<engine::Image> Back_MoveBackground;
    engine::Ref<engine::Text> Text_MoveBackground;
    engine::Ref<engine::Slider> Slider_Music;
    engine::Ref<engine::Slider> Slider_Sound;
    engine::Ref<engine::Text> Text_Music;
    engine::Ref<engine::Text> Text_Sound;
    engine::Ref<engine::Object> ResetConfirmBox;
    engine::Ref<engine::InputField> confirmInput;
    // Tells the player which word to type.
    engine::Ref<engine::Text> Text_ResetHint;

    // The confirmation word and the hint that names it.
    static constexpr int kResetWordText = 410;
    static constexpr int kResetHintText = 411;

    // Fills the screen from the progress record.
    void Set();
    void updateUI();
    void Button_Cloud();
    void Button_Language();
    void Button_Tilt();
    void Button_Reset();
    void CloseConfirmBox();
    void CheckResetConfirm();

    // A volume in whole percent, cut down: 0.999 shows 99%.
    static std::string Percent(float value);
    // The confirmation word in the current language; a reset needs it non-empty.
    static std::string ResetConfirmWord();

protected:
    void Update() override;

private:
    void WriteLabels();
};

}  // namespace game
