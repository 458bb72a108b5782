#include "scenes/guild/GuildOperationsLayout.h"

#include <string>

#include "data/FontChanger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/Actor.h"
#include "guild/Giftdemo.h"
#include "guild/TrainingDemo.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "scenes/guild/GuildHallLayout.h"

namespace game {
namespace {

using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;

constexpr Color kCream = kSceneInk;
constexpr Color kPlate{0.03f, 0.04f, 0.08f, 0.88f};
constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};
// The world spot of the scenes: the middle of the view, in front of the town.
constexpr Vec3 kStage{0.0f, 0.5f, 0.0f};

constexpr Words kTrainWords{"훈련", "Train", "訓練"};
constexpr Words kDivorceWords{"이별", "Break up", "別れる"};
constexpr Words kReloadVideoWords{"광고로 부르기", "Call (video)", "動画で招集"};
constexpr Words kExpWords{"경험치", "EXP", "経験値"};
constexpr Words kLoveWords{"호감도", "Affection", "好感度"};

Object& Box(Object& parent, const std::string& name, Vec2 centre, Vec2 size) {
    return LayoutElement(parent, name, centre, size);
}

engine::Image& Plate(Object& o, Color colour) {
    return FillImage(o, colour, false);
}

engine::Text& Written(Object& parent, const std::string& name, Vec2 centre, Vec2 size, int fontSize) {
    Object& o = Box(parent, name, centre, size);
    engine::Text& label = BestFitText(o, fontSize, TextAnchor::MiddleCenter, kCream);
    o.AddComponent<FontChanger>();
    return label;
}

engine::Text& Said(Object& parent, const std::string& name, Vec2 centre, Vec2 size, int fontSize,
                   const Words& words) {
    engine::Text& label = Written(parent, name, centre, size, fontSize);
    AddCaptionWords(label, words, false);
    return label;
}

void Listen(engine::Button& button, GameManager& gm, void (GameManager::*action)()) {
    CallOnPress(button, &gm, action);
}

engine::Button& Pressable(Object& parent, const std::string& name, Vec2 centre, Vec2 size, const Words& words,
                          GameManager& gm, void (GameManager::*action)()) {
    Object& o = Box(parent, name, centre, size);
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(kButtonPicture));
    image.SetRaycastTarget(true);
    auto& button = o.AddComponent<engine::Button>();
    Said(o, "Label", {0.0f, 0.0f}, {size.x - 28.0f, size.y - 14.0f}, 34, words);
    Listen(button, gm, action);
    return button;
}

// Makes an existing object pressable for action (a marker that has no button of its own).
void PressableAt(Object* o, GameManager& gm, void (GameManager::*action)()) {
    if (o == nullptr) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->SetRaycastTarget(true);
    engine::Button* button = o->GetComponent<engine::Button>();
    if (button == nullptr) button = &o->AddComponent<engine::Button>();
    Listen(*button, gm, action);
}

// The first object named name below root, depth first.
Object* FindNamed(Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (Object* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

engine::SpriteRenderer& Figure(Object& parent, const std::string& name, Vec3 at, int order) {
    Object& o = parent.runtime().CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetSortingOrder(order);
    return sprite;
}

engine::SpriteRenderer& ShadowOf(Object& parent, const std::string& name, Vec3 at, int order) {
    engine::SpriteRenderer& s = Figure(parent, name, at + Vec3{0.08f, -0.1f, 0.0f}, order);
    s.SetColor(kShadow);
    return s;
}

// A bar whose horizontal scale is its share, pivoted at its left edge.
engine::Image& Bar(Object& parent, const std::string& name, Vec2 centre, Vec2 size, Color colour) {
    Object& back = Box(parent, name + "Back", centre, size);
    Plate(back, {0.15f, 0.15f, 0.2f, 1.0f});
    Object& fill = Box(back, name, {-size.x / 2.0f, 0.0f}, size);
    fill.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    return Plate(fill, colour);
}

void LightenPanel(Object* panel) {
    if (panel == nullptr) return;
    if (auto* image = panel->GetComponent<engine::Image>()) image->SetColor({0.04f, 0.05f, 0.09f, 0.25f});
}

void BuildTraining(engine::Runtime& rt, Object& canvas, GameManager& gm) {
    Object& root = rt.CreateObject("TrainingScene");
    root.transform().SetPosition(kStage);
    TrainingDemo& demo = root.AddComponent<TrainingDemo>();
    demo.HeroShadow = &ShadowOf(root, "HeroShadow", {-2.2f, 0.0f, 0.0f}, 40);
    demo.PartnerShadow = &ShadowOf(root, "PartnerShadow", {2.2f, 0.0f, 0.0f}, 40);
    demo.Hero = &Figure(root, "Hero", {-2.2f, 0.0f, 0.0f}, 41);
    demo.Partner = &Figure(root, "Partner", {2.2f, 0.0f, 0.0f}, 41);
    // The shadows follow their figures.
    demo.HeroShadow->object().transform().SetParent(&demo.Hero->object().transform(), false);
    demo.PartnerShadow->object().transform().SetParent(&demo.Partner->object().transform(), false);
    demo.HeroShadow->object().transform().SetLocalPosition({0.04f, -0.05f, 0.0f});
    demo.HeroShadow->object().transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    demo.PartnerShadow->object().transform().SetLocalPosition({0.04f, -0.05f, 0.0f});
    demo.PartnerShadow->object().transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    root.SetActive(false);
    gm.myTrainingdemo = &demo;

    Object* panel = gm.Panel_Training.get();
    LightenPanel(panel);
    Object& over = panel ? *panel : canvas;
    Object& top = Box(over, "TrainingTitle", {0.0f, 500.0f}, {1000.0f, 110.0f});
    Plate(top, kPlate);
    demo.titleText = &Written(top, "titleText", {0.0f, 0.0f}, {960.0f, 100.0f}, 52);
    Object& readouts = Box(over, "TrainingReadouts", {0.0f, -560.0f}, {1000.0f, 220.0f});
    Plate(readouts, kPlate);
    Said(readouts, "ExpCaption", {-380.0f, 50.0f}, {200.0f, 60.0f}, 36, kExpWords);
    demo.ExpFill = &Bar(readouts, "ExpFill", {40.0f, 50.0f}, {560.0f, 36.0f}, {0.35f, 0.75f, 1.0f, 1.0f});
    demo.ExpText = &Written(readouts, "ExpText", {400.0f, 50.0f}, {160.0f, 60.0f}, 36);
    Said(readouts, "LoveCaption", {-380.0f, -50.0f}, {200.0f, 60.0f}, 36, kLoveWords);
    demo.LoveFill = &Bar(readouts, "LoveFill", {40.0f, -50.0f}, {560.0f, 36.0f}, {1.0f, 0.45f, 0.6f, 1.0f});
    demo.LoveText = &Written(readouts, "LoveText", {400.0f, -50.0f}, {160.0f, 60.0f}, 30);
    Object& result = Box(over, "ResultUI", {0.0f, -300.0f}, {700.0f, 120.0f});
    Plate(result, {0.55f, 0.35f, 0.08f, 0.92f});
    Said(result, "ResultCaption", {0.0f, 0.0f}, {660.0f, 100.0f}, 56,
         Words{"훈련 종료!", "Training over!", "訓練終了！"});
    result.SetActive(false);
    demo.ResultUI = &result;
}

void BuildGift(engine::Runtime& rt, Object& canvas, GameManager& gm) {
    Object& root = rt.CreateObject("GiftScene");
    root.transform().SetPosition(kStage);
    Giftdemo& demo = root.AddComponent<Giftdemo>();
    const auto actor = [&rt, &root](const std::string& name, Vec3 at) -> Actor& {
        Object& o = rt.CreateObject(name, &root);
        o.transform().SetLocalPosition(at);
        o.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
        Actor& a = o.AddComponent<Actor>();
        engine::SpriteRenderer& shadow = ShadowOf(o, "Shadow", {0.0f, 0.0f, 0.0f}, 40);
        shadow.object().transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        Object& body = rt.CreateObject("Body", &o);
        a.myImage = &body.AddComponent<engine::SpriteRenderer>();
        a.myImage->SetSortingOrder(41);
        a.myShadow = &shadow;
        return a;
    };
    demo.Hero = &actor("Hero", {-1.6f, 0.0f, 0.0f});
    demo.Partner = &actor("Partner", {1.6f, 0.0f, 0.0f});
    root.SetActive(false);
    gm.myGiftdemo = &demo;

    Object* panel = gm.Panel_Gift.get();
    LightenPanel(panel);
    Object& over = panel ? *panel : canvas;
    Object& top = Box(over, "GiftTitle", {0.0f, 500.0f}, {1000.0f, 110.0f});
    Plate(top, kPlate);
    demo.titleText = &Written(top, "titleText", {0.0f, 0.0f}, {960.0f, 100.0f}, 52);
}

}  // namespace

void BuildGuildScenes(engine::Runtime& rt, Object& canvas, GameManager& gm) {
    BuildTraining(rt, canvas, gm);
    BuildGift(rt, canvas, gm);
}

void BindGuildOperations(Object& canvas, GameManager& gm) {
    // The video markers become the video buttons.
    PressableAt(FindNamed(canvas, "RefreshADButtonBack"), gm, &GameManager::ButtonADReloadCharacter);
    if (gm.GuildMasterMenu && gm.GuildMasterMenu->RefreshADBack)
        PressableAt(&gm.GuildMasterMenu->RefreshADBack->object(), gm, &GameManager::ButtonADReloadCharacter);
    if (gm.myGuildMenu && gm.myGuildMenu->SmiteRefillADBack)
        PressableAt(&gm.myGuildMenu->SmiteRefillADBack->object(), gm, &GameManager::RefillSmiteAD);

    // Training and divorce sit in the focus box's top right, beside the member's name and above the
    // gift: the stat sheet under the member line stays clear.
    if (Object* member = FindNamed(canvas, "FocusMenuForNPC"))
        if (FindNamed(*member, "TrainingButton") == nullptr) {
            Pressable(*member, "TrainingButton", {425.0f, 100.0f}, {185.0f, 80.0f}, kTrainWords, gm,
                      &GameManager::Training);
            Pressable(*member, "DivorceButton", {234.0f, 100.0f}, {185.0f, 80.0f}, kDivorceWords, gm,
                      &GameManager::Divorce);
        }

    if (gm.GuildMasterMenu) {
        Object& master = gm.GuildMasterMenu->object();
        if (FindNamed(master, "ADReloadButton") == nullptr) {
            if (Object* back = FindNamed(master, "ReloadButtonBack"))
                Pressable(*back, "ADReloadButton", {0.0f, kVideoCallY}, {420.0f, 90.0f}, kReloadVideoWords,
                          gm, &GameManager::ButtonADReloadCharacter);
        }
    }
}

}  // namespace game
