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
#include "scenes/guild/GuildLayout.h"

namespace game {
namespace {

using namespace guild_layout;
using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;

constexpr Color kShadow{0.0f, 0.0f, 0.0f, 0.45f};
// The world spot of the scenes: the middle of the view, in front of the town.
constexpr Vec3 kStage{0.0f, 0.5f, 0.0f};

constexpr Words kTrainWords{"훈련", "Train", "訓練"};
constexpr Words kDivorceWords{"이별", "Break up", "別れる"};
constexpr Words kReloadVideoWords{"광고로 부르기", "Call (video)", "動画で招集"};
constexpr Words kExpWords{"경험치", "EXP", "経験値"};
constexpr Words kLoveWords{"호감도", "Affection", "好感度"};

// The read-outs' captions also carry a font switch.
engine::Text& ReadOutCaption(Object& parent, const std::string& name, Vec2 centre, Vec2 size, int fontSize,
                             const Words& words) {
    return Said(parent, name, centre, size, fontSize, words, TextAnchor::MiddleCenter, false,
                CaptionFont::AlsoSwitch);
}

engine::Button& OperationButton(Object& parent, const std::string& name, Vec2 centre, Vec2 size,
                                const Words& words, GameManager& gm, void (GameManager::*action)()) {
    return ManagerPressable(parent, name, centre, size, words, &gm, action, 34, CaptionFont::AlsoSwitch);
}

// Makes an existing object pressable for action (a marker that has no button of its own).
void PressableAt(Object* o, GameManager& gm, void (GameManager::*action)()) {
    if (o == nullptr) return;
    if (auto* image = o->GetComponent<engine::Image>()) image->SetRaycastTarget(true);
    engine::Button* button = o->GetComponent<engine::Button>();
    if (button == nullptr) button = &o->AddComponent<engine::Button>();
    CallOnPress(*button, &gm, action);
}

// The first object named name below root, depth first.
Object* FindNamed(Object& root, std::string_view name) {
    // The root itself counts as a match, and the name must be equal in full. With duplicate names
    // the first in child order wins, so names bound here should be unique below the root searched.
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (Object* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

// The position is local to the parent, and the scale of 3 multiplies with the parent's own scale.
// A figure placed under an already enlarged object therefore needs its scale set again.
engine::SpriteRenderer& Figure(Object& parent, const std::string& name, Vec3 at, int order) {
    Object& o = parent.runtime().CreateObject(name, &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale({3.0f, 3.0f, 1.0f});
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    sprite.SetSortingOrder(order);
    return sprite;
}

// The shadow starts at the figure's enlarged scale, slightly right of and below the given spot.
// Both builders reset the scale to 1 once the shadow hangs under a figure that is itself scaled by
// 3.
engine::SpriteRenderer& ShadowOf(Object& parent, const std::string& name, Vec3 at, int order) {
    engine::SpriteRenderer& s = Figure(parent, name, at + Vec3{0.08f, -0.1f, 0.0f}, order);
    s.SetColor(kShadow);
    return s;
}

// The read-outs' bars stand on a darker backing than the hall's.
constexpr Color kReadOutBarBack{0.15f, 0.15f, 0.2f, 1.0f};

// Where a scene's read-outs go: over its state panel, lightened so that the scene shows through,
// or over the canvas when there is no panel.
Object& ReadOutsOver(Object* panel, Object& canvas) {
    if (panel == nullptr) return canvas;
    if (auto* image = panel->GetComponent<engine::Image>()) image->SetColor({0.04f, 0.05f, 0.09f, 0.25f});
    return *panel;
}

// The title plate at the top of a scene; its text is filled by the scene.
engine::Text& SceneTitle(Object& over, const std::string& name) {
    Object& top = Box(over, name, {0.0f, 500.0f}, {1000.0f, 110.0f});
    Plate(top, kPlate);
    return Written(top, "titleText", {0.0f, 0.0f}, {960.0f, 100.0f}, 52);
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

    Object& over = ReadOutsOver(gm.Panel_Training.get(), canvas);
    demo.titleText = &SceneTitle(over, "TrainingTitle");
    Object& readouts = Box(over, "TrainingReadouts", {0.0f, -560.0f}, {1000.0f, 220.0f});
    Plate(readouts, kPlate);
    ReadOutCaption(readouts, "ExpCaption", {-380.0f, 50.0f}, {200.0f, 60.0f}, 36, kExpWords);
    demo.ExpFill = &Bar(readouts, "ExpFill", {40.0f, 50.0f}, {560.0f, 36.0f}, {0.35f, 0.75f, 1.0f, 1.0f},
                        kReadOutBarBack);
    demo.ExpText = &Written(readouts, "ExpText", {400.0f, 50.0f}, {160.0f, 60.0f}, 36);
    ReadOutCaption(readouts, "LoveCaption", {-380.0f, -50.0f}, {200.0f, 60.0f}, 36, kLoveWords);
    demo.LoveFill = &Bar(readouts, "LoveFill", {40.0f, -50.0f}, {560.0f, 36.0f}, {1.0f, 0.45f, 0.6f, 1.0f},
                         kReadOutBarBack);
    demo.LoveText = &Written(readouts, "LoveText", {400.0f, -50.0f}, {160.0f, 60.0f}, 30);
    Object& result = Box(over, "ResultUI", {0.0f, -300.0f}, {700.0f, 120.0f});
    Plate(result, {0.55f, 0.35f, 0.08f, 0.92f});
    ReadOutCaption(result, "ResultCaption", {0.0f, 0.0f}, {660.0f, 100.0f}, 56,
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

    demo.titleText = &SceneTitle(ReadOutsOver(gm.Panel_Gift.get(), canvas), "GiftTitle");
}

}  // namespace

// Call this once per canvas: each call creates new scene roots and read-outs and replaces the
// demos the game manager holds.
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
            OperationButton(*member, "TrainingButton", {425.0f, 100.0f}, {185.0f, 80.0f}, kTrainWords, gm,
                            &GameManager::Training);
            OperationButton(*member, "DivorceButton", {234.0f, 100.0f}, {185.0f, 80.0f}, kDivorceWords, gm,
                            &GameManager::Divorce);
        }

    if (gm.GuildMasterMenu) {
        Object& master = gm.GuildMasterMenu->object();
        if (FindNamed(master, "ADReloadButton") == nullptr) {
            if (Object* back = FindNamed(master, "ReloadButtonBack"))
                OperationButton(*back, "ADReloadButton", {0.0f, kVideoCallY}, {420.0f, 90.0f},
                                kReloadVideoWords, gm, &GameManager::ButtonADReloadCharacter);
        }
    }
}

}  // namespace game
