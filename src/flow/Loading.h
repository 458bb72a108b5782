#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"

namespace game {

// The start screen's audio source: one track of the program's music player, at its own volume.
struct StartMusic {
    std::vector<std::string> files;  // the track list the track number indexes
    int track = 0;
    float volume = 1.0f;  // used while no "MusicVolume" preference is stored
    bool playing = false;
};

// The start screen: the logo in the player's language, the device sign-in of the progress record,
// the e-mail account panel, the bounded wait for the cloud copy of the progress and the hand-over
// to the main scene, which is loaded in the background exactly once.
class Loading : public engine::Component {
public:
    // The scene the start screen hands over to.
    static constexpr int kMainScene = 1;
    // Game seconds the screen waits at most for the cloud copy.
    static constexpr float kVerifySeconds = 20.0f;
    // Game seconds per frame of the hero animation.
    static constexpr float kFrameSeconds = 0.2f;
    // The fewest characters an e-mail address or a password may have.
    static constexpr std::size_t kMinimumLength = 6;

    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    // A light red, which reads on the start screen's dark plates.
    static constexpr engine::Color kRed{1.0f, 0.42f, 0.38f, 1.0f};

    // ---- Content links.
    engine::Ref<engine::Text> LoadingMessage;
    engine::Ref<engine::Image> Hero;
    std::vector<engine::PictureRef> Spr;
    engine::Ref<engine::Object> IntroButton;
    engine::Ref<engine::Object> LoginPanel;
    engine::Ref<engine::InputField> EmailField;
    engine::Ref<engine::InputField> PassField;
    engine::Ref<engine::Text> VerifyingMessage;
    engine::Ref<engine::Text> ResultText;
    engine::Ref<engine::Image> LoginBack;
    engine::Ref<engine::Image> NewIDBack;
    engine::Ref<engine::Text> LoginText;
    engine::Ref<engine::Text> NewIDText;
    engine::Ref<engine::Object> LogoKor;
    engine::Ref<engine::Object> LogoEng;
    engine::Ref<engine::Object> LogoJap;
    engine::Ref<engine::Object> ResetPassButton;
    engine::Ref<engine::Text> FailMessage;
    StartMusic myAudio;

    // ---- State. The e-mail and password last submitted live only here: never stored or logged.
    std::string ID;
    std::string Pass;
    float counter = 0.0f;
    int SprCounter = 0;
    bool StartLoad = false;
    bool MadeNewID = false;
    bool Initialized = false;

    // ---- Buttons.
    void CreateID();
    void SubmitID();
    void ResetEmail();
    void StartGame();
    void StartIntro();
    void MusicOff();

    // ---- Routines.
    engine::Routine CheckLoginNoID();
    engine::Routine CheckLogin(std::string id, std::string pass);
    engine::Routine CheckVerify();
    engine::Routine RunAfterSec();

    // The background load of the main scene once asked for; null before.
    const std::shared_ptr<engine::SceneLoad>& mainSceneLoad() const { return mainSceneLoad_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlayMusic();
    void ShowLogo();
    void AnimateHero();
    void UpdateButtonBacks();
    void HandleLoginResult();
    // The offline branch of both sign-in routines.
    void GoOnOffline();
    // The start of the wait for the cloud copy after a handled sign-in.
    void SignedIn();
    void LoadMainScene();

    // The field's text; empty while the field is missing.
    static std::string FieldText(const engine::Ref<engine::InputField>& field);
    // The screen's notice: text `textId` of the text table, in `colour` (kept when absent). Without
    // a text table the line keeps its words.
    void Notice(int textId, const engine::Color* colour);
    void Notice(int textId, engine::Color colour) { Notice(textId, &colour); }
    void NoticeKeepColour(int textId) { Notice(textId, nullptr); }
    // Checks the two fields' lengths and keeps them in ID and Pass; false, with a notice, when short.
    bool TakeCredentials();

    std::shared_ptr<engine::SceneLoad> mainSceneLoad_;
};

}  // namespace game
