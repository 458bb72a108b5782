/*
 * Takes the player from the logo through sign-in to the background load of the main scene. Start
 * launches a routine that waits for the progress record and asks it to sign in; answers come back
 * as a number in that record, which Update polls every frame. A handled success, or a missing
 * network, leads to a bounded wait for the cloud data and then to the load. The panel's buttons
 * feed the same path: they store the credentials, call the record and leave its answer to the
 * polling.
 */
#include "flow/Loading.h"

#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "engine/Time.h"
#include "progress/PlayerData.h"
#include "services/Services.h"

namespace game {
namespace {

using engine::Log;

// The start screen's texts.
constexpr int kTextMailSent = 419;
constexpr int kTextMailFailed = 420;
constexpr int kTextRegistered = 421;
constexpr int kTextRegisterFailed = 422;
constexpr int kTextWelcome = 423;
constexpr int kTextSignInFailed = 424;
constexpr int kTextShortEmail = 417;
constexpr int kTextShortPassword = 418;

void Show(engine::Object* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

template <class T>
void Show(const engine::Ref<T>& element, bool shown) {
    if (T* t = element.get()) Show(&t->object(), shown);
}

// For a reference to an object this overload wins over the template, which would ask the target
// for its object() as it does with components.
void Show(const engine::Ref<engine::Object>& object, bool shown) {
    Show(object.get(), shown);
}

// Any kind of connection counts; this asks the device, not whether a server answers.
bool Reachable() {
    return services::Services::device().Reachability() != services::NetworkReachability::NotReachable;
}

// Lengths as the account service counts them: in 16-bit units.
bool LongEnough(const std::string& text) {
    // A character outside the basic plane takes two units, so three such emoji reach the minimum
    // of 6 while five plain letters do not.
    return engine::text::Utf16Length(text) >= Loading::kMinimumLength;
}

}  // namespace

// ================================================================ start and frames

void Loading::Start() {
    // Everything but the logo starts hidden; the login panel appears only when an answer handled
    // later calls for it.
    Show(LoadingMessage, false);
    Show(VerifyingMessage, false);
    Show(FailMessage, false);
    Show(Hero, false);
    Show(LoginPanel, false);
    Show(IntroButton, false);
    Show(ResetPassButton, false);
    counter = 0.0f;
    SprCounter = 0;
    StartLoad = false;
    MadeNewID = false;

    PlayMusic();
    ShowLogo();
    StartRoutine(CheckLoginNoID());
}

void Loading::PlayMusic() {
    services::PreferenceStore& prefs = services::Services::preferences();
    float volume = myAudio.volume;
    // A stored volume takes precedence over the one set on this screen.
    if (prefs.HasKey("MusicVolume")) volume = prefs.GetFloat("MusicVolume", volume);
    engine::Audio& audio = engine::Audio::Get();
    // An empty list leaves the player's current list in place, and a list it already has is not
    // set again.
    if (!myAudio.files.empty() && audio.musicFiles() != myAudio.files) audio.SetMusicFiles(myAudio.files);
    audio.PlayMusic(myAudio.track, volume);
    myAudio.playing = true;
}

void Loading::ShowLogo() {
    int language = kEnglish;
    services::PreferenceStore& prefs = services::Services::preferences();
    if (prefs.HasKey("Language")) {
        language = prefs.GetInt("Language", kEnglish);
    } else {
        // The device language is asked only while no choice is stored; either its name or its code
        // is enough for a match.
        const services::DeviceLanguage device = services::Services::device().Language();
        if (device.name == "Korean" || device.code == "ko") language = kKorean;
        if (device.name == "Japanese" || device.code == "ja") language = kJapanese;
    }
    Show(LogoKor, language == kKorean);
    Show(LogoJap, language == kJapanese);
    // English also covers every other value, so exactly one logo is chosen whatever number is
    // stored.
    Show(LogoEng, language != kKorean && language != kJapanese);
}

void Loading::Update() {
    AnimateHero();
    if (LoginPanel && LoginPanel->activeSelf()) UpdateButtonBacks();
    HandleLoginResult();
}

void Loading::AnimateHero() {
    counter += engine::Time::deltaTime();
    if (counter < kFrameSeconds) return;
    // Restarts from 0 instead of keeping the excess, so one long frame of 0.5 seconds advances a
    // single picture, not two.
    counter = 0.0f;
    if (Spr.empty()) return;
    // Wraps at the end of the list: with four pictures, 3 is followed by 0.
    SprCounter = SprCounter + 1 >= static_cast<int>(Spr.size()) ? 0 : SprCounter + 1;
    if (Hero) Hero->SetPicture(Spr[static_cast<std::size_t>(SprCounter)]);
}

void Loading::UpdateButtonBacks() {
    const bool usable = LongEnough(FieldText(EmailField)) && LongEnough(FieldText(PassField));
    const engine::Color label = usable ? engine::Color::White() : kGrey;
    // Writes only when the state changes, not every frame. The label's colour changes along with
    // its plate, so a label without a plate is left as it is.
    if (LoginBack && LoginBack->enabled() != usable) {
        LoginBack->SetEnabled(usable);
        if (LoginText) LoginText->SetColor(label);
    }
    if (NewIDBack && NewIDBack->enabled() != usable) {
        NewIDBack->SetEnabled(usable);
        if (NewIDText) NewIDText->SetColor(label);
    }
}

// Acts on the record's answer once: each handled case sets LoginResult back to 0, which falls to
// the default on later frames. When LoginProcessOK is set, answers are no longer looked at.
// Positive numbers are successes and negative ones failures.
void Loading::HandleLoginResult() {
    PlayerData* record = PlayerData::one.get();
    if (record == nullptr || record->LoginProcessOK) return;
    switch (record->LoginResult) {
        case 1:
        case 100:
            Show(LoginPanel, false);
            Notice(kTextWelcome, engine::Color::White());
            record->LoginResult = 0;
            SignedIn();
            break;
        case 2:
            Show(LoginPanel, false);
            Notice(kTextRegistered, engine::Color::White());
            record->LoginResult = 0;
            // Set before the follow-up sign-in starts, because its failure arrives here as -1 and
            // is told apart by this flag.
            MadeNewID = true;
            // A registration does not sign in by itself, so the credentials kept by CreateID are
            // used again. The answer to this sign-in comes through the same switch.
            StartRoutine(CheckLogin(ID, Pass));
            break;
        case 1000:
            Show(LoginPanel, true);
            record->LoginResult = 0;
            Notice(kTextMailSent, engine::Color::White());
            break;
        case -1000:
            Show(LoginPanel, true);
            record->LoginResult = 0;
            Notice(kTextMailFailed, kRed);
            break;
        case -100:
            // No cloud copy this run; the record keeps retrying the sign-in by itself.
            record->LoginResult = 0;
            // Counts the sign-in as handled although it failed, so the start goes on without the
            // login panel.
            record->LoginProcessOK = true;
            record->useCloudSave = 0;
            StartRoutine(CheckVerify());
            break;
        case -2:
            Show(LoginPanel, true);
            record->LoginResult = 0;
            MadeNewID = false;
            Notice(kTextRegisterFailed, kRed);
            break;
        case -1:
            // The sign-in that follows a registration fails quietly.
            if (!MadeNewID) {
                Notice(kTextSignInFailed, kRed);
                Show(ResetPassButton, true);
            }
            // Only the sign-in right after a registration is quiet; later failures are shown.
            MadeNewID = false;
            record->LoginResult = 0;
            // Puts the last submitted e-mail back in the field, so that it can be corrected or
            // tried again.
            if (EmailField) EmailField->SetText(ID);
            Show(LoginPanel, true);
            break;
        default:
            break;
    }
}

void Loading::SignedIn() {
    // Set before CheckVerify starts, since its wait accepts the loaded data only with this flag
    // on.
    if (PlayerData* record = PlayerData::one.get()) record->LoginProcessOK = true;
    Show(Hero, true);
    StartRoutine(CheckVerify());
}

void Loading::GoOnOffline() {
    PlayerData* record = PlayerData::one.get();
    if (record != nullptr) record->useCloudSave = 0;
    Log::Info("Network Not Connected");
    Show(LoginPanel, false);
    Notice(kTextWelcome, engine::Color::White());
    // Clears any pending answer; SignedIn then goes on as after a real sign-in. If the device is
    // still unreachable, the wait in CheckVerify ends on its first pass.
    if (record != nullptr) record->LoginResult = 0;
    SignedIn();
}

void Loading::OnDestroy() {
    // The screen's music ends with the screen.
    if (myAudio.playing) engine::Audio::Get().StopMusic(0.0f);
    myAudio.playing = false;
}

// ================================================================ routines

engine::Routine Loading::CheckLoginNoID() {
    co_await engine::WaitSeconds(0.1);
    // The record may not exist yet when this screen starts, so the routine looks again every frame
    // and has no time limit.
    while (!PlayerData::one) {
        co_await engine::NextFrame();
    }
    if (Reachable()) {
        PlayerData& record = *PlayerData::one;
        record.LoginDevice();
        // Sign-in already handled (the record started offline and the network is back, or a second
        // start screen in the run): its answer will not be looked at, so go on to the wait here.
        if (record.LoginProcessOK) SignedIn();
    } else {
        GoOnOffline();
    }
    co_await engine::WaitSeconds(0.1);
}

// Takes the strings by value: the coroutine keeps its own copies across the waits, even if ID and
// Pass change meanwhile.
engine::Routine Loading::CheckLogin(std::string id, std::string pass) {
    co_await engine::WaitSeconds(0.1);
    while (!PlayerData::one) {
        co_await engine::NextFrame();
    }
    PlayerData& record = *PlayerData::one;
    if (record.NetworkConnected) {
        record.Login(std::move(id), std::move(pass));
    } else {
        GoOnOffline();
    }
    co_await engine::WaitSeconds(0.1);
}

// Waits until the record is signed in with its data loaded, until 20 game seconds have passed or
// until the network is gone. All three ends set Initialized and lead to the load, so a slow server
// delays the start but cannot block it. A later call finds Initialized set and skips the wait.
engine::Routine Loading::CheckVerify() {
    Show(VerifyingMessage, true);
    if (!Initialized) {
        while (!PlayerData::one) {
            co_await engine::NextFrame();
        }
        float countdown = kVerifySeconds;
        for (;;) {
            // Looked up again on every pass, because the record could go away between frames.
            const PlayerData* record = PlayerData::one.get();
            const bool fetched = record != nullptr && record->LoginProcessOK && record->UserDataLoaded;
            if (fetched || countdown <= 0.0f || !Reachable()) {
                Initialized = true;
                break;
            }
            countdown -= engine::Time::deltaTime();
            co_await engine::NextFrame();
        }
    }
    Show(VerifyingMessage, false);
    StartRoutine(RunAfterSec());
}

engine::Routine Loading::RunAfterSec() {
    co_await engine::WaitSeconds(0.1);
    Show(LoadingMessage, true);
    LoadMainScene();
}

void Loading::LoadMainScene() {
    // Both the automatic start and the start buttons come here; StartLoad makes later calls keep
    // the first load instead of asking for a second.
    if (!StartLoad) mainSceneLoad_ = object().runtime().LoadSceneAsync(kMainScene);
    StartLoad = true;
}

// ================================================================ buttons

std::string Loading::FieldText(const engine::Ref<engine::InputField>& field) {
    const engine::InputField* f = field.get();
    return f == nullptr ? std::string() : f->text();
}

// Reports only the first field that is too short, the e-mail before the password. ID and Pass
// change only when both pass, so a refused attempt leaves the earlier pair intact.
bool Loading::TakeCredentials() {
    const std::string email = FieldText(EmailField);
    const std::string password = FieldText(PassField);
    if (!LongEnough(email)) {
        NoticeKeepColour(kTextShortEmail);
        return false;
    }
    if (!LongEnough(password)) {
        NoticeKeepColour(kTextShortPassword);
        return false;
    }
    ID = email;
    Pass = password;
    return true;
}

void Loading::SubmitID() {
    if (!TakeCredentials()) return;
    if (PlayerData* record = PlayerData::one.get()) record->Login(ID, Pass);
}

void Loading::CreateID() {
    if (!TakeCredentials()) return;
    // ID and Pass must stay set until the answer arrives, because a successful registration signs
    // in with them.
    if (PlayerData* record = PlayerData::one.get()) record->newID(ID, Pass);
}

void Loading::ResetEmail() {
    const std::string email = FieldText(EmailField);
    if (!LongEnough(email)) {
        NoticeKeepColour(kTextShortEmail);
        return;
    }
    ID = email;
    // Only the e-mail is needed for a reset, so the password is kept without a length check.
    Pass = FieldText(PassField);
    if (PlayerData* record = PlayerData::one.get()) record->ResetPass(ID);
}

void Loading::StartGame() {
    // Ignored until CheckVerify has ended its wait, so a press cannot start the main scene ahead
    // of the cloud data.
    if (!Initialized) return;
    Show(LoadingMessage, true);
    LoadMainScene();
}

void Loading::StartIntro() {
    if (!Initialized) return;
    Show(IntroButton, false);
    Show(LoadingMessage, true);
    // The key is removed before StartGame asks for the load; a load already under way is kept.
    services::Services::preferences().DeleteKey("OpeningScene");
    StartGame();
}

void Loading::MusicOff() {
    engine::Audio::Get().StopMusic(0.0f);
    myAudio.playing = false;
}

void Loading::Notice(int textId, const engine::Color* colour) {
    engine::Text* line = ResultText.get();
    if (line == nullptr) return;
    // The colour is set before the text table is looked for, so it changes even when the words
    // cannot.
    if (colour != nullptr) line->SetColor(*colour);
    const StringStore_Google* texts = StringStore_Google::one.get();
    if (texts == nullptr) {
        Log::Once(engine::LogLevel::Warning, "Loading no text table",
                  "The start screen has no text table; its notice line keeps its words");
        return;
    }
    line->SetText(texts->SetStr(textId));
}

}  // namespace game
