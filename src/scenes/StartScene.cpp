#include "scenes/StartScene.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/FontChanger.h"
#include "data/FontSet.h"
#include "data/LanguageRule.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "flow/Loading.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTables.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "services/Services.h"
#include "widgets/BGMmanager.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;

constexpr Color kTextColour = kStartTextColour;
constexpr Color kLogoColour = kStartLogoColour;
constexpr Color kFieldColour{0.05f, 0.05f, 0.08f, 0.85f};
// The button picture dimmed: the frame of a button that is not ready.
constexpr Color kIdleButton{0.55f, 0.55f, 0.6f, 1.0f};
constexpr Color kShade = kStartShade;

// The start screen's own captions.
constexpr Words kLoadingWords{"불러오는 중...", "Loading...", "読み込み中…"};
constexpr Words kVerifyingWords{"저장된 기록을 확인하는 중...", "Checking your saved progress...",
                                "セーブデータを確認しています…"};
constexpr Words kFailWords{"서버에 연결하지 못했어요.", "Couldn't reach the server.",
                           "サーバーに接続できませんでした。"};
constexpr Words kIntroWords{"오프닝 보기", "Watch the Opening", "オープニングを見る"};
constexpr Words kEmailButtonWords{"이메일로 로그인", "E-mail Sign-in", "メールでログイン"};
constexpr Words kPanelTitleWords{"이메일 계정", "E-mail Account", "メールアカウント"};
constexpr Words kEmailWords{"이메일 주소", "E-mail address", "メールアドレス"};
constexpr Words kPasswordWords{"비밀번호", "Password", "パスワード"};
constexpr Words kSignInWords{"로그인", "Sign In", "ログイン"};
constexpr Words kRegisterWords{"가입하기", "Register", "新規登録"};
constexpr Words kResetWords{"비밀번호 재설정 메일", "Forgot Password", "パスワード再設定"};
constexpr Words kMusicOffWords{"음악 끄기", "Music Off", "音楽オフ"};
// The screen moves on by itself once the record is checked; the line under the knight says so.
constexpr Words kOnItsWayWords{"잠시 후 길드 홀로 들어가요...", "Entering the guild hall in a moment...",
                               "まもなくギルドホールに入ります…"};

// Switches the screen on once the tables and the record have started, so that its texts find the
// fonts and the language on their first enabling.
class ScreenReveal : public engine::Component {
public:
    // The canvas to switch on; this component sits on an object outside it, since nothing on an
    // inactive canvas would be started.
    engine::Ref<Object> screen;

protected:
    void Start() override {
        if (Object* s = screen.get()) s->SetActive(true);
    }
};

// A dark plate behind a line of text while the line shows and holds words, so that it reads on the
// landscape.
class NoticeBackdrop : public engine::Component {
public:
    engine::Ref<engine::Text> line;
    engine::Ref<engine::Image> strip;

protected:
    // Shows or hides the strip's image and leaves its object active, because this component lives
    // on that same object and would stop running with it.
    void LateUpdate() override {
        const engine::Text* text = line.get();
        engine::Image* image = strip.get();
        if (image == nullptr) return;
        // Looks at the whole chain of parents: a line whose parent is switched off hides its plate
        // too, even though the line itself is still active.
        const bool wanted = text != nullptr && text->object().activeInHierarchy() && !text->text().empty();
        if (image->enabled() != wanted) image->SetEnabled(wanted);
    }
};

Object& Element(Object& parent, const std::string& name, Vec2 offset, Vec2 size) {
    return LayoutElement(parent, name, offset, size);
}

// A plate drawn before (below) the text made next, shown while that text is.
engine::Image& Plate(Object& parent, const std::string& name, Vec2 offset, Vec2 size, Color colour) {
    return FillImage(Element(parent, name, offset, size), colour, false);
}

// Call this after both the plate and the line exist. The plate begins hidden and appears at the
// first late update that finds the line showing words, so no empty bar flashes up before that.
void Backs(engine::Image& plate, engine::Text& line) {
    auto& backdrop = plate.object().AddComponent<NoticeBackdrop>();
    backdrop.line = &line;
    backdrop.strip = &plate;
    plate.SetEnabled(false);
}

Object& Stretched(Object& parent, const std::string& name) {
    return StretchedElement(parent, name);
}

engine::Text& AddText(Object& o, int fontSize, TextAnchor alignment, Color colour) {
    return BestFitText(o, fontSize, alignment, colour);
}

// A text whose words the screen's code sets; it follows the language's font.
engine::Text& CodeText(Object& parent, const std::string& name, Vec2 offset, Vec2 size, int fontSize) {
    Object& o = Element(parent, name, offset, size);
    engine::Text& text = AddText(o, fontSize, TextAnchor::MiddleCenter, kTextColour);
    // The words come from code, so there is no SceneCaption here to set the font; this component
    // takes over that part.
    o.AddComponent<FontChanger>().myText = &text;
    return text;
}

// Unlike AddCaptionWords this does not refresh at once. The words and font arrive when the
// SceneCaption is enabled or started, which on this screen is after the canvas is revealed and the
// language is known.
engine::Text& Caption(Object& parent, const std::string& name, Vec2 offset, Vec2 size, int fontSize,
                      const Words& words, Color colour = kTextColour, bool title = false) {
    Object& o = Element(parent, name, offset, size);
    engine::Text& text = AddText(o, fontSize, TextAnchor::MiddleCenter, colour);
    auto& caption = o.AddComponent<SceneCaption>();
    caption.words = words;
    caption.isTitle = title;
    caption.myText = &text;
    return text;
}

engine::Image& Picture(Object& o, std::string_view picture) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(picture));
    return image;
}

// What a builder may want from a new button. The pointers own nothing; the objects belong to the
// scene.
struct Labelled {
    Object* object = nullptr;
    engine::Image* back = nullptr;
    engine::Text* label = nullptr;
};

// The label is a child inset by 20 units at the sides and 10 at top and bottom: a button of 380 x
// 130 gets a label box of 340 x 110, and the best fit shrinks longer translations into it.
Labelled TextButton(Object& parent, const std::string& name, Vec2 offset, Vec2 size, const Words& words,
                    int fontSize, std::function<void()> onClick) {
    Object& o = Element(parent, name, offset, size);
    engine::Image& back = Picture(o, kStartButton);
    o.AddComponent<engine::Button>().AddListener(std::move(onClick));
    engine::Text& label =
        Caption(o, "Label", {0.0f, 0.0f}, {size.x - 40.0f, size.y - 20.0f}, fontSize, words);
    return {&o, &back, &label};
}

// A call of the screen through a link that may outlive it.
std::function<void()> Call(const engine::Ref<Loading>& screen, void (Loading::*button)()) {
    // Copies the link and the member pointer into the listener. The screen is looked up at the
    // press, so a press after its end does nothing.
    return [screen, button] {
        if (Loading* s = screen.get()) (s->*button)();
    };
}

// Builds an input box of 800 x 120 with two texts on the same 760 x 100 area: the grey hint in the
// player's language and the white typed text. Both are aligned left so that typing begins where
// the hint began.
engine::InputField& Field(Object& parent, const std::string& name, Vec2 offset, const Words& placeholder,
                          bool password) {
    Object& o = Element(parent, name, offset, {800.0f, 120.0f});
    auto& back = o.AddComponent<engine::Image>();
    back.SetColor(kFieldColour);
    auto& field = o.AddComponent<engine::InputField>();
    field.SetPassword(password);
    field.SetSingleLine(true);
    field.SetCharacterLimit(254);  // the longest e-mail address there is
    engine::Text& hint =
        Caption(o, "Placeholder", {0.0f, 0.0f}, {760.0f, 100.0f}, 46, placeholder, Loading::kGrey);
    hint.SetAlignment(TextAnchor::MiddleLeft);
    engine::Text& text = CodeText(o, "Text", {0.0f, 0.0f}, {760.0f, 100.0f}, 46);
    text.SetAlignment(TextAnchor::MiddleLeft);
    text.SetColor(Color::White());
    // The field has to be told which child is which; being children of its object does not connect
    // them.
    field.SetTextComponent(&text);
    field.SetPlaceholder(&hint);
    return field;
}

engine::Text& LogoText(Object& parent, const std::string& name, const char* words,
                       engine::FontLanguage language) {
    Object& logo = Element(parent, name, {0.0f, 0.0f}, {1000.0f, 300.0f});
    engine::Text& text = AddText(logo, 150, TextAnchor::MiddleCenter, kLogoColour);
    // The font is fixed to the logo's own language, so it gets neither a SceneCaption nor a
    // FontChanger: a "SetFont" message would otherwise put the player's font on it.
    text.SetFont(engine::Font{language, true});
    text.SetText(words);
    return text;
}

// ---------------------------------------------------------------- the tables the run keeps

void BuildTextTable(engine::Runtime& rt, bool import) {
    Object& root = rt.CreateObject("StringStore_Google");
    auto& texts = root.AddComponent<StringStore_Google>();
    // Follows whether an import address is set; the delivered rows are loaded below in both cases,
    // so the table has texts without an import.
    texts.autoUpdate = import;
    texts.LoadContent(ContentFile::TextData);
    auto& fonts = rt.CreateObject("FontSet", &root).AddComponent<FontSet>();
    fonts.UseStandardFonts();
    // The table refers to the font set through this link, so the set is made and given its fonts
    // first.
    texts.myFontSet = &fonts;
}

void BuildAchievementTable(engine::Runtime& rt) {
    auto& table = rt.CreateObject("AchievementData").AddComponent<AchievementData>();
    table.TableName = "Achievement";
    table.LoadContent(ContentFile::Achievements);  // delivered rows: no import
}

// The table source is stored here and called later. It captures nothing and finds the manager
// through its static link at each call, so it stays valid when a scene load replaces the manager.
void BuildProgressRecord(engine::Runtime& rt) {
    auto& record = rt.CreateObject("PlayerData").AddComponent<PlayerData>();
    record.SetListLengths(ContentFile::kAreaCount, ContentFile::kSceneCount, kRosterSlots);
    // The character tables come with the main scene; asked afresh at each load and save.
    record.TableSource = [] {
        const GameManager* manager = GameManager::one.get();
        // Before the main scene has made a manager there are no character tables; three nulls
        // stand for that.
        if (manager == nullptr) return ProgressTables::FromGameTables(nullptr, nullptr, nullptr);
        return ProgressTables::FromGameTables(manager->HeroCharaData.get(), manager->NPCCharaData.get(),
                                              manager->BossCharaData.get());
    };
}

template <class T>
bool RunHas(const engine::Runtime& rt) {
    // Searches by component type, not by object name. Another component of the same type anywhere
    // in the run would therefore keep the matching builder from running.
    return rt.FindObjectOfType<T>(true) != nullptr;
}

// ---------------------------------------------------------------- the screen

void BuildLogos(Object& canvas, Loading& screen) {
    Plate(canvas, "LogoPlate", {0.0f, 680.0f}, {1080.0f, 260.0f}, kStartLogoPlate);
    Object& logo = Element(canvas, "Logo", {0.0f, 680.0f}, {1000.0f, 300.0f});
    screen.LogoKor = &LogoText(logo, "LogoKor", "길드 홀", engine::FontLanguage::Korean).object();
    screen.LogoEng = &LogoText(logo, "LogoEng", "Guildhall", engine::FontLanguage::English).object();
    screen.LogoJap = &LogoText(logo, "LogoJap", "ギルドホール", engine::FontLanguage::Japanese).object();
}

// A button's frame that stays when the screen hides the button's lit back (while the fields are
// too short), so the button reads as a button that is not ready yet rather than as loose words.
void ButtonFrame(Object& parent, const std::string& name, Vec2 offset, Vec2 size) {
    Object& o = Element(parent, name + "Frame", offset, size);
    Picture(o, kStartButton).SetColor(kIdleButton);
}

void BuildLoginPanel(Object& canvas, Loading& screen, const engine::Ref<Loading>& self) {
    Object& panel = Element(canvas, "LoginPanel", {0.0f, 40.0f}, {940.0f, 720.0f});
    Picture(panel, kStartPanel);  // takes presses, so the screen below stays still
    screen.LoginPanel = &panel;

    Caption(panel, "Title", {0.0f, 270.0f}, {760.0f, 110.0f}, 64, kPanelTitleWords, kTextColour, true);
    const engine::Ref<Object> panelRef(panel);
    TextButton(panel, "Close", {400.0f, 290.0f}, {110.0f, 110.0f}, {"×", "×", "×"}, 60, [panelRef] {
        if (Object* p = panelRef.get()) p->SetActive(false);
    });

    screen.EmailField = &Field(panel, "EmailField", {0.0f, 120.0f}, kEmailWords, false);
    screen.PassField = &Field(panel, "PassField", {0.0f, -20.0f}, kPasswordWords, true);

    ButtonFrame(panel, "LoginButton", {-210.0f, -170.0f}, {380.0f, 130.0f});
    Labelled signIn = TextButton(panel, "LoginButton", {-210.0f, -170.0f}, {380.0f, 130.0f}, kSignInWords, 50,
                                 Call(self, &Loading::SubmitID));
    screen.LoginBack = signIn.back;
    screen.LoginText = signIn.label;
    ButtonFrame(panel, "NewIDButton", {210.0f, -170.0f}, {380.0f, 130.0f});
    Labelled newId = TextButton(panel, "NewIDButton", {210.0f, -170.0f}, {380.0f, 130.0f}, kRegisterWords, 50,
                                Call(self, &Loading::CreateID));
    screen.NewIDBack = newId.back;
    screen.NewIDText = newId.label;

    Labelled reset = TextButton(panel, "ResetPassButton", {0.0f, -295.0f}, {640.0f, 100.0f}, kResetWords, 44,
                                Call(self, &Loading::ResetEmail));
    screen.ResetPassButton = reset.object;
}

void BuildScreen(engine::Runtime& rt, Loading& screen) {
    const engine::Ref<Loading> self(screen);
    Object& canvas = rt.CreateObject("Canvas");
    canvas.SetActive(false);
    rt.CreateObject("ScreenReveal").AddComponent<ScreenReveal>().screen = &canvas;
    canvas.AddComponent<engine::Canvas>();

    // The landscape covers the reference screen at its own proportions, centred.
    Object& back = Element(canvas, "Background", {0.0f, 0.0f}, {1080.0f, 1920.0f});
    engine::Image& backdrop = Picture(back, kStartBackground);
    backdrop.SetRaycastTarget(false);
    backdrop.SetBackdrop(true);  // it runs on into the margins of a taller or wider window
    if (const engine::PictureRef& p = backdrop.picture(); p && !p->missing()) {
        const float scale =
            std::max(1080.0f / static_cast<float>(p->width()), 1920.0f / static_cast<float>(p->height()));
        back.GetComponent<engine::RectTransform>()->SetSizeDelta(p->size() * scale);
    }
    Object& shade = Stretched(canvas, "Shade");
    auto& shadeImage = shade.AddComponent<engine::Image>();
    shadeImage.SetColor(kShade);
    shadeImage.SetRaycastTarget(false);
    shadeImage.SetBackdrop(true);  // the margins take the landscape shaded as the canvas shows it

    BuildLogos(canvas, screen);

    // The knight: the hero animation, and a tap on it starts the game once the wait is over.
    Object& hero = Element(canvas, "Hero", {0.0f, 60.0f}, {480.0f, 480.0f});
    engine::Image& heroImage = hero.AddComponent<engine::Image>();
    heroImage.SetPreserveAspect(true);
    for (std::string_view frame : kStartHeroFrames)
        screen.Spr.push_back(engine::GetPicture(frame));
    heroImage.SetPicture(screen.Spr.front());
    hero.AddComponent<engine::Button>().AddListener(Call(self, &Loading::StartGame));
    engine::Image& hintPlate = Plate(hero, "HintPlate", {0.0f, -260.0f}, {1080.0f, 80.0f}, kStartTextPlate);
    Backs(hintPlate, Caption(hero, "Hint", {0.0f, -260.0f}, {900.0f, 70.0f}, 40, kOnItsWayWords));
    screen.Hero = &heroImage;

    engine::Image& verifyingPlate =
        Plate(canvas, "VerifyingPlate", {0.0f, -360.0f}, {1080.0f, 96.0f}, kStartTextPlate);
    screen.VerifyingMessage =
        &Caption(canvas, "VerifyingMessage", {0.0f, -360.0f}, {1000.0f, 90.0f}, 52, kVerifyingWords);
    Backs(verifyingPlate, *screen.VerifyingMessage);
    engine::Image& loadingPlate =
        Plate(canvas, "LoadingPlate", {0.0f, -360.0f}, {1080.0f, 96.0f}, kStartTextPlate);
    screen.LoadingMessage =
        &Caption(canvas, "LoadingMessage", {0.0f, -360.0f}, {1000.0f, 90.0f}, 52, kLoadingWords);
    Backs(loadingPlate, *screen.LoadingMessage);
    engine::Image& resultPlate =
        Plate(canvas, "ResultBackdrop", {0.0f, -470.0f}, {1080.0f, 110.0f}, kStartTextPlate);
    screen.ResultText = &CodeText(canvas, "ResultText", {0.0f, -470.0f}, {1000.0f, 110.0f}, 48);
    Backs(resultPlate, *screen.ResultText);
    engine::Image& failPlate = Plate(canvas, "FailPlate", {0.0f, -570.0f}, {1080.0f, 96.0f}, kStartTextPlate);
    screen.FailMessage =
        &Caption(canvas, "FailMessage", {0.0f, -570.0f}, {1000.0f, 90.0f}, 44, kFailWords, Loading::kRed);
    Backs(failPlate, *screen.FailMessage);

    Labelled intro = TextButton(canvas, "IntroButton", {0.0f, -680.0f}, {620.0f, 130.0f}, kIntroWords, 50,
                                Call(self, &Loading::StartIntro));
    screen.IntroButton = intro.object;

    BuildLoginPanel(canvas, screen, self);
    const engine::Ref<Object> panel(screen.LoginPanel);
    TextButton(canvas, "EmailButton", {0.0f, -800.0f}, {620.0f, 120.0f}, kEmailButtonWords, 46, [panel] {
        if (Object* p = panel.get()) p->SetActive(true);
    });
    Object& musicOff = *TextButton(canvas, "MusicOffButton", {0.0f, 0.0f}, {300.0f, 100.0f}, kMusicOffWords,
                                   40, Call(self, &Loading::MusicOff))
                            .object;
    auto* corner = musicOff.GetComponent<engine::RectTransform>();
    corner->SetAnchors(engine::AnchorPreset::TopRight);
    corner->SetAnchoredPosition({-30.0f, -30.0f});
}

// The delivered music list: file names, position n being track n.
std::vector<std::string> DeliveredTracks() {
    std::vector<std::string> files;
    const std::optional<std::string> text = ContentFile::ReadText(BGMmanager::kContentList);
    // Without the file the list is empty and nothing is logged.
    if (!text) return files;
    // The last argument turns exceptions off: text that is not valid JSON yields a discarded
    // value, which fails the array test below and ends in the same warning.
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
    if (!list.is_array()) {
        engine::Log::Warning("The music list is not a list of file names; the start screen stays silent");
        return files;
    }
    // An entry that is not a string becomes an empty name instead of being skipped, since skipping
    // would shift the tracks after it. From ["a", 5, "b"] comes "a", "", "b", and "b" is still
    // track 2.
    for (const nlohmann::json& entry : list)
        files.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
    return files;
}

}  // namespace

void BuildStartScene(engine::Runtime& runtime) {
    // The screen comes first, so that it looks at the preferences before the record writes its
    // defaults on a first run.
    Loading& screen = runtime.CreateObject("Loading").AddComponent<Loading>();
    screen.myAudio.files = DeliveredTracks();
    // Tracks count from zero, so track 3 is the fourth name in the list.
    screen.myAudio.track = kStartMusicTrack;

    // Kept for the whole run: made once, by the first start scene of the run.
    const bool import = !services::Services::settings().GetText("import.address").empty();
    // Each part is tested separately, so a run that lacks just one gets that one and keeps the
    // others with their loaded state.
    if (!RunHas<StringStore_Google>(runtime)) BuildTextTable(runtime, import);
    if (!RunHas<AchievementData>(runtime)) BuildAchievementTable(runtime);
    if (!RunHas<PlayerData>(runtime)) BuildProgressRecord(runtime);

    // Comes last because it makes the ScreenReveal object, which has to start after the tables and
    // the record.
    BuildScreen(runtime, screen);
}

}  // namespace game
