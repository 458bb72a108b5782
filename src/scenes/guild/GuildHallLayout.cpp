#include "scenes/guild/GuildHallLayout.h"

#include <string>
#include <vector>

#include "data/FontChanger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/GuildCharacterIcon.h"
#include "guild/GuildMasterMenu.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "scenes/MainScene.h"
#include "scenes/SceneCaption.h"
#include "scenes/SceneLayout.h"
#include "scenes/SceneWords.h"
#include "scenes/guild/GuildLayout.h"
#include "scenes/guild/TownLifeCover.h"
#include "widgets/BackImageSet.h"
#include "widgets/BackgroundControl.h"
#include "widgets/ChangeSky.h"
#include "widgets/LoopScroll.h"
#include "widgets/MoveWaypoint.h"
#include "widgets/NPCdemo.h"
#include "widgets/PanelControl.h"
#include "widgets/ShuttleScale.h"
#include "widgets/UIcontrol.h"
#include "widgets/Waypoint.h"

namespace game {
namespace {

using namespace guild_layout;
using engine::Color;
using engine::Object;
using engine::TextAnchor;
using engine::Vec2;
using engine::Vec3;

constexpr Color kDim{0.78f, 0.80f, 0.86f, 1.0f};
constexpr Color kSlotPlate{0.09f, 0.10f, 0.16f, 0.95f};
constexpr Color kStamina{0.35f, 0.80f, 0.35f, 1.0f};
constexpr Color kLove{0.92f, 0.35f, 0.55f, 1.0f};
constexpr Color kExp{0.40f, 0.70f, 1.0f, 1.0f};
// Kept translucent because the highlight is created after the portrait and texts and covers the
// whole slot; at 0.28 alpha they still show through it.
constexpr Color kHighlight{1.0f, 0.82f, 0.30f, 0.28f};
constexpr Color kBackLight{1.0f, 0.85f, 0.35f, 0.35f};
// Height behind every "pixels from the top" figure: At() subtracts from half of it, and the
// full-height panels and the party panel's position use it too, so changing it moves the whole
// layout.
constexpr float kFrameHeight = 1920.0f;
// Roster index at which the second row begins: slots 0 to 4 are in the first row, slot 5 opens the
// second.
constexpr int kSlotsFirstRow = 5;

// The hall's own captions.
constexpr Words kSpecialMissionWords{"특별 임무", "Special", "特別ミッション"};
constexpr Words kGuildMasterWords{"길드 마스터", "Master", "マスター"};
constexpr Words kHomeWords{"길드", "Guild", "ギルド"};
constexpr Words kBackWords{"돌아가기", "Back", "戻る"};
constexpr Words kRecoverWords{"스태미나 회복", "Restore stamina", "スタミナ回復"};
constexpr Words kReloadWords{"새 명단", "New roster", "新しい名簿"};
constexpr Words kHelpWords{"길드원을 끌어다 놓거나 누르세요", "Drag or tap a member here",
                           "メンバーをドラッグかタップ"};
constexpr Words kDragWords{"끌어서 순서 바꾸기", "Drag to reorder", "ドラッグで並べ替え"};
constexpr Words kSelectWords{"여기를 눌러 배치", "Tap to place here", "タップして配置"};

// ---- Elements, placed by their centre relative to the parent's centre.

// A point of the 1080 x 1920 frame: x from the centre, `top` pixels down from the top edge.
Vec2 At(float x, float top) {
    // Converts a distance from the top into an offset from the centre, upwards positive. The title
    // row at 205 gets y = 960 - 205 = 755, and the focus box at 1170 gets y = -210. It is only
    // right for children of an element as tall as the frame.
    return {x, kFrameHeight / 2.0f - top};
}

engine::Image& Pic(Object& o, std::string_view picture, bool takesPresses = false) {
    auto& image = o.AddComponent<engine::Image>();
    image.SetPicture(engine::GetPicture(picture));
    image.SetPreserveAspect(true);
    image.SetRaycastTarget(takesPresses);
    return image;
}

// A panel that the game manager or the hall switches with its transition.
Object& SwitchedPanel(Object& parent, const std::string& name, Vec2 centre, Vec2 size) {
    Object& o = Box(parent, name, centre, size);
    // The delay before switching off is longer than the 0.25 transition set below. Keep it that
    // way when changing either value, or the panel may vanish before its shrinking has finished.
    o.AddComponent<PanelControl>().OffDelay = 0.35f;
    UIcontrol& control = o.AddComponent<UIcontrol>();
    control.duration = 0.25f;
    control.changeScale = true;
    // Shown again after its deactivation, the panel is searched while still inactive and finds no
    // element to play; the element then plays its own transition, else it would stay shrunk.
    control.playAuto = true;
    return o;
}

// ---- The roster row.

void BuildRoster(Object& frame, GuildMenu& hall) {
    Object& back = Box(frame, "RosterBack", At(0.0f, 585.0f), {1064.0f, 550.0f});
    Plate(back, kPlate);
    Object& folder = Box(frame, "CharacterFolder", At(0.0f, 585.0f), {1064.0f, 550.0f});
    hall.CharacterFolder = &folder;
    for (int s = 0; s < kRosterSlots; ++s) {
        const bool firstRow = s < kSlotsFirstRow;
        const int column = firstRow ? s : s - kSlotsFirstRow;
        const float x = firstRow ? -424.0f + 212.0f * static_cast<float>(column)
                                 : -318.0f + 212.0f * static_cast<float>(column);
        const float y = firstRow ? 135.0f : -135.0f;
        Object& slot = Box(folder, "Slot" + std::to_string(s), {x, y}, {200.0f, 260.0f});
        Plate(slot, kSlotPlate, true);
        // Children 0 to 6: portrait, name, class line, stamina back, stamina fill, highlight, marker.
        Object& portrait = Box(slot, "Portrait", {0.0f, 52.0f}, {140.0f, 140.0f});
        Pic(portrait, kQuestionIcon, true);
        Written(slot, "Name", {0.0f, -38.0f}, {190.0f, 42.0f}, 32, TextAnchor::MiddleCenter);
        Written(slot, "Class", {0.0f, -76.0f}, {190.0f, 36.0f}, 26, TextAnchor::MiddleCenter, kDim);
        Object& staminaBack = Box(slot, "StaminaBack", {0.0f, -110.0f}, {170.0f, 16.0f});
        Plate(staminaBack, kBarBack);
        Object& stamina = Box(slot, "Stamina", {-85.0f, -110.0f}, {170.0f, 16.0f});
        stamina.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
        stamina.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-85.0f, -110.0f});
        hall.GuildCharStaminaBar.emplace_back(&Plate(stamina, kStamina));
        Object& highlight = Box(slot, "HighLight", {0.0f, 0.0f}, {200.0f, 260.0f});
        Plate(highlight, kHighlight);
        highlight.SetActive(false);
        Object& marker = Box(slot, "PartyText", {72.0f, 106.0f}, {48.0f, 48.0f});
        Pic(marker, kPartyMarkIcon);
        marker.SetActive(false);

        GuildCharacterIcon& icon = slot.AddComponent<GuildCharacterIcon>();
        icon.guildIndex = s;
        icon.mySprite = &portrait;
    }
    hall.QuestionImage = engine::GetPicture(kQuestionIcon);
}

// ---- The focus box.

void BuildFocusBox(Object& menu, GuildMenu& hall, const engine::Ref<GameManager>& self) {
    // The main panel spans the frame; the focus box sits under the roster.
    Object& box = Box(menu, "CharacterInfoBox", At(0.0f, 1170.0f), {1064.0f, 580.0f});
    Plate(box, kPlate);
    hall.CharacterInfoBox = &box;
    const auto in = [](float x, float top) { return Vec2{x, 290.0f - top}; };

    Object& image = Box(box, "FocusImage", in(-432.0f, 100.0f), {170.0f, 170.0f});
    hall.FocusImage = &Pic(image, kQuestionIcon);
    hall.FocusName =
        &Written(box, "FocusName", in(-95.0f, 40.0f), {460.0f, 56.0f}, 44, TextAnchor::MiddleLeft);
    hall.FocusClass =
        &Written(box, "FocusClass", in(-95.0f, 92.0f), {460.0f, 44.0f}, 32, TextAnchor::MiddleLeft, kDim);

    // The guild master's own line: experience, and the way to the class list.
    Object& heroMenu = Box(box, "FocusMenuForHero", in(0.0f, 150.0f), {1064.0f, 90.0f});
    hall.FocusExpText =
        &Written(heroMenu, "FocusExpText", {-95.0f, 14.0f}, {460.0f, 36.0f}, 28, TextAnchor::MiddleLeft);
    hall.FocusExpBar = &Bar(heroMenu, "FocusExpBar", {-95.0f, -22.0f}, {460.0f, 18.0f}, kExp);
    ManagerPressable(heroMenu, "HeroListButton", {392.0f, 0.0f}, {250.0f, 90.0f}, kHeroWords, self,
                     &GameManager::OnHeroButton, 34);
    // A member's line: affection, and the gift (a proposal once affection is full).
    Object& memberMenu = Box(box, "FocusMenuForNPC", in(0.0f, 150.0f), {1064.0f, 90.0f});
    hall.FocusLoveText =
        &Written(memberMenu, "FocusLoveText", {-95.0f, 14.0f}, {460.0f, 36.0f}, 28, TextAnchor::MiddleLeft);
    hall.FocusLoveBar = &Bar(memberMenu, "FocusLoveBar", {-95.0f, -22.0f}, {460.0f, 18.0f}, kLove);
    engine::Button& gift = ManagerPressable(memberMenu, "GiftButton", {392.0f, 0.0f}, {250.0f, 90.0f},
                                            kGiftWords, self, &GameManager::buyGift, 34);
    gift.object().GetChild(0)->GetComponent<engine::RectTransform>()->SetAnchoredPosition({28.0f, 0.0f});
    gift.object().GetChild(0)->GetComponent<engine::RectTransform>()->SetSizeDelta({170.0f, 76.0f});
    hall.Icon_Gift = &Pic(Box(gift.object(), "Icon_Gift", {-86.0f, 0.0f}, {60.0f, 60.0f}), kGiftIcon);
    hall.Icon_Propose =
        &Pic(Box(gift.object(), "Icon_Propose", {-86.0f, 0.0f}, {60.0f, 60.0f}), kProposeIcon);
    hall.Icon_Propose->SetEnabled(false);
    memberMenu.SetActive(false);
    hall.FocusMenuForHero = &heroMenu;
    hall.FocusMenuForNPC = &memberMenu;

    // The stat sheet in two columns of seven lines.
    for (int c = 0; c < 2; ++c) {
        engine::Text& column =
            Written(box, c == 0 ? "FocusData1" : "FocusData2", in(c == 0 ? -262.0f : 268.0f, 320.0f),
                    {510.0f, 250.0f}, 32, TextAnchor::MiddleLeft);
        column.SetLineSpacing(1.05f);
        (c == 0 ? hall.FocusData1 : hall.FocusData2) = &column;
    }

    // The two skills: name and description; each opens the skill pop-up.
    const engine::Ref<GuildMenu> menuRef(hall);
    for (int k = 0; k < 2; ++k) {
        Object& skill =
            Box(box, "Skill" + std::to_string(k + 1), in(k == 0 ? -265.0f : 265.0f, 490.0f), {515.0f, 84.0f});
        Plate(skill, kSlotPlate, true);
        auto& button = skill.AddComponent<engine::Button>();
        button.AddListener([menuRef, k] {
            if (GuildMenu* m = menuRef.get()) m->OpenSkillPopup(k);
        });
        engine::Text& name =
            Written(skill, "Name", {0.0f, 18.0f}, {495.0f, 40.0f}, 30, TextAnchor::MiddleLeft);
        engine::Text& desc =
            Written(skill, "Desc", {0.0f, -20.0f}, {495.0f, 34.0f}, 24, TextAnchor::MiddleLeft, kDim);
        (k == 0 ? hall.FocusSkill1 : hall.FocusSkill2) = &name;
        (k == 0 ? hall.FocusSkill1Desc : hall.FocusSkill2Desc) = &desc;
    }
    hall.GuildDescription = &Written(box, "GuildDescription", in(0.0f, 552.0f), {1030.0f, 40.0f}, 26,
                                     TextAnchor::MiddleLeft, kDim);
}

// ---- The navigation under the focus box.

void BuildNavigation(Object& menu, GameManager& gm, const engine::Ref<GameManager>& self) {
    struct Nav {
        const char* name;
        game::Words caption;
        void (GameManager::*action)();
    };
    const Nav buttons[] = {
        {"PartyButton", kPartyWords, &GameManager::OnPartyButton},
        {"MissionButton", kMissionWords, &GameManager::OnMissionButton},
        {"SpecialMissionButton", kSpecialMissionWords, &GameManager::OnSpecialMissionButton},
        {"DungeonButton", kDungeonWords, &GameManager::OnDungeonMenuButton},
        {"ShopButton", kShopWords, &GameManager::OnShopButton},
        {"SmiteButton", kSmiteWords, &GameManager::OnSmiteUpgadeButton},
        {"GuildMasterButton", kGuildMasterWords, &GameManager::OnGuildMasterButton},
        {"HeroButton", kHeroWords, &GameManager::OnHeroButton},
        {"NPCButton", kMembersWords, &GameManager::OnNPCButton},
        {"MobButton", kMonsterWords, &GameManager::OnMobButton},
        {"EventButton", kStoriesWords, &GameManager::OnEventButton},
        {"AchievementButton", kAchievementWords, &GameManager::OnAchievementButton},
        {"OptionButton", kOptionWords, &GameManager::OnOptionButton},
    };
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const float x = -399.0f + 266.0f * static_cast<float>(i % 4);
        const float top = 1522.0f + 102.0f * static_cast<float>(i / 4);
        engine::Button& b = ManagerPressable(menu, buttons[i].name, At(x, top), {256.0f, 94.0f},
                                             buttons[i].caption, self, buttons[i].action, 36);
        if (std::string_view(buttons[i].name) == "AchievementButton") {
            Object& alarm = Box(b.object(), "AchievementAlarm", {108.0f, 30.0f}, {26.0f, 26.0f});
            Plate(alarm, {0.9f, 0.15f, 0.1f, 1.0f});
            alarm.SetActive(false);
            gm.AchievementAlarm = &alarm;
        }
    }
}

// ---- The party panel.

void BuildPartyPanel(Object& frame, GuildMenu& hall, const engine::Ref<GameManager>& self) {
    // Centred 580 pixels above the bottom, so that the boxes' rest heights fall in their drop bands.
    Object& panel = SwitchedPanel(frame, "PartyBox", {0.0f, 580.0f - kFrameHeight / 2.0f}, {1064.0f, 820.0f});
    hall.PartyBox = &panel;
    const engine::Ref<GuildMenu> menuRef(hall);
    for (int k = 0; k < 4; ++k) {
        Object& o = Box(panel, "PartyBox" + std::to_string(k),
                        {0.0f, PartyUIBox::kRestPositions[static_cast<std::size_t>(k)].y}, {940.0f, 184.0f});
        PartyUIBox& box = o.AddComponent<PartyUIBox>();
        Object& back = Box(o, "Back", {0.0f, 0.0f}, {940.0f, 184.0f});
        Plate(back, kPlate, true);
        UIcontrol& pop = back.AddComponent<UIcontrol>();
        pop.duration = 0.25f;
        pop.changeScale = true;
        Object& light = Box(back, "BackLight", {0.0f, 0.0f}, {940.0f, 184.0f});
        Plate(light, kBackLight);
        light.SetActive(false);
        box.BackLight = &light;
        box.myIcon = engine::GetPicture(kEmptyBoxIcon);
        box.IconImage = &Pic(Box(back, "Icon", {-375.0f, 0.0f}, {150.0f, 150.0f}), kEmptyBoxIcon);
        box.NameLabel =
            &Written(back, "NameLabel", {-100.0f, 30.0f}, {380.0f, 56.0f}, 42, TextAnchor::MiddleLeft);
        box.ClassLabel = &Written(back, "ClassLabel", {-100.0f, -30.0f}, {380.0f, 44.0f}, 30,
                                  TextAnchor::MiddleLeft, kDim);
        const auto hint = [&back](const char* name, const game::Words& words) {
            engine::Text& t = Said(back, name, {215.0f, 0.0f}, {270.0f, 150.0f}, 28, words);
            t.SetColor(kDim);
            return engine::Ref<Object>(t.object());
        };
        box.HelpMessage = hint("HelpMessage", kHelpWords);
        box.DragMessage = hint("DragMessage", kDragWords);
        box.SelectMessage = hint("SelectMessage", kSelectWords);
        box.DragMessage->SetActive(false);
        box.SelectMessage->SetActive(false);
        if (k == 0) box.HelpMessage->SetActive(false);
        Object& dismiss = Box(back, "DismissButton", {408.0f, 0.0f}, {84.0f, 84.0f});
        Pic(dismiss, kDismissIcon, true);
        auto& dismissButton = dismiss.AddComponent<engine::Button>();
        dismissButton.AddListener([menuRef, k] {
            if (GuildMenu* m = menuRef.get()) m->DismissParty(k);
        });
        dismiss.SetActive(false);
        box.DismissButton = &dismiss;
        box.partyIndex = k;
        box.orderIndex = k;
        hall.Party.emplace_back(&box);
    }
    // The ways into battle, under the lowest box (100 pixels above the bottom).
    ManagerPressable(panel, "MissionButton", {-350.0f, -480.0f}, {330.0f, 96.0f}, kMissionWords, self,
                     &GameManager::OnMissionButton, 38);
    ManagerPressable(panel, "SpecialMissionButton", {0.0f, -480.0f}, {330.0f, 96.0f}, kSpecialMissionWords,
                     self, &GameManager::OnSpecialMissionButton, 38);
    ManagerPressable(panel, "DungeonButton", {350.0f, -480.0f}, {330.0f, 96.0f}, kDungeonWords, self,
                     &GameManager::OnDungeonMenuButton, 38);
    panel.SetActive(false);
}

}  // namespace

void BuildGuildHall(Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self) {
    Object& root = canvas.runtime().CreateObject("Panel_Guild", &canvas);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    // The root stretches over the whole canvas, while the frame inside it keeps a fixed 1080 x
    // 1920 around the centre. All positions below refer to that frame and stay the same on other
    // screen shapes.
    rootRect.SetAnchors(engine::AnchorPreset::Stretch);
    rootRect.SetSizeDelta({0.0f, 0.0f});
    root.AddComponent<PanelControl>().OffDelay = 0.35f;
    GuildMenu& hall = root.AddComponent<GuildMenu>();
    Object& frame = Box(root, "Frame", {0.0f, 0.0f}, {1080.0f, kFrameHeight});

    // Title row: the guild title and the refresh button with its countdown.
    Object& titleBack = Box(frame, "TitleBack", At(0.0f, 205.0f), {1064.0f, 96.0f});
    Plate(titleBack, kPlate);
    hall.guildTitle =
        &Written(frame, "guildTitle", At(-180.0f, 205.0f), {680.0f, 80.0f}, 44, TextAnchor::MiddleLeft);
    // Set after Written() has added the component; the null case cannot arise as long as that
    // helper keeps doing so.
    hall.guildTitle->object().GetComponent<FontChanger>()->isTitle = true;
    Object& heart = Box(frame, "LoveHeart", At(190.0f, 205.0f), {56.0f, 56.0f});
    Pic(heart, kSpouseIcon);
    // The spouse's ring beats gently.
    heart.AddComponent<ShuttleScale>().Set({1.0f, 1.0f, 1.0f}, {1.15f, 1.15f, 1.0f}, true);
    heart.SetActive(false);
    hall.LoveHeart = &heart;

    engine::Button& refresh =
        Pressable(frame, "RefreshButton", At(375.0f, 205.0f), {300.0f, 84.0f}, Words{"", "", ""});
    hall.RefreshButton = &refresh;
    const engine::Ref<GuildMenu> hallRef(hall);
    // refreshShowsMessage is read at the moment of the press, not when the hall is built, so the
    // listener follows later changes of it.
    refresh.AddListener([hallRef] {
        if (GuildMenu* h = hallRef.get()) h->ReloadGuildCharacters(h->refreshShowsMessage);
    });
    Object& refreshBack = Box(refresh.object(), "RefreshBack", {0.0f, 0.0f}, {290.0f, 74.0f});
    hall.RefreshBack = &Plate(refreshBack, {0.30f, 0.45f, 0.20f, 0.6f});
    hall.RefreshText = &Written(refresh.object(), "RefreshText", {22.0f, 0.0f}, {210.0f, 64.0f}, 36,
                                TextAnchor::MiddleCenter);
    hall.RefreshCountdown = &Written(refresh.object(), "RefreshCountdown", {22.0f, 0.0f}, {210.0f, 64.0f}, 40,
                                     TextAnchor::MiddleCenter);
    // A first text for the countdown. It occupies the same rectangle as RefreshText, which is why
    // that one is switched off on the next line.
    hall.RefreshCountdown->SetText("15:00");
    hall.RefreshText->object().SetActive(false);
    refreshBack.SetActive(false);
    // The button starts disabled, matching the visible countdown and the hidden green back; the
    // three belong to one state and should change together.
    refresh.SetEnabled(false);
    // Lit while a rewarded video can pay for a new roster.
    Object& videoRefresh = Box(refresh.object(), "RefreshADButtonBack", {-112.0f, 0.0f}, {48.0f, 48.0f});
    hall.RefreshADButtonBack = &Pic(videoRefresh, kVideoIcon);
    // Here the image is switched off and its object stays active, unlike the heart and the green
    // back, where the object itself is deactivated. Code that shows the icon again has to enable
    // the image.
    hall.RefreshADButtonBack->SetEnabled(false);

    // The smite's status line.
    Object& statusBack = Box(frame, "StatusBack", At(0.0f, 283.0f), {1064.0f, 52.0f});
    Plate(statusBack, kPlate);
    Pic(Box(frame, "SmiteIcon", At(-508.0f, 283.0f), {40.0f, 40.0f}), kSmiteIcon);
    hall.SmiteLevel =
        &Written(frame, "SmiteLevel", At(-345.0f, 283.0f), {270.0f, 44.0f}, 30, TextAnchor::MiddleLeft);
    hall.SmiteDamage =
        &Written(frame, "SmiteDamage", At(-40.0f, 283.0f), {320.0f, 44.0f}, 30, TextAnchor::MiddleLeft);
    hall.SmiteStock =
        &Written(frame, "SmiteStock", At(270.0f, 283.0f), {260.0f, 44.0f}, 30, TextAnchor::MiddleLeft);
    Object& videoSmite = Box(frame, "SmiteRefillADBack", At(485.0f, 283.0f), {44.0f, 44.0f});
    hall.SmiteRefillADBack = &Pic(videoSmite, kVideoIcon);
    hall.SmiteRefillADBack->SetEnabled(false);

    // The main panel: the focus box and the ways to every town screen.
    Object& menu = SwitchedPanel(frame, "MainMenu", {0.0f, 0.0f}, {1080.0f, kFrameHeight});
    // Created before the party panel and the roster, so both are drawn above it, although its
    // rectangle spans the entire frame.
    hall.MainMenu = &menu;
    BuildFocusBox(menu, hall, self);
    BuildNavigation(menu, gm, self);
    BuildPartyPanel(frame, hall, self);
    // The roster last, so a dragged portrait is drawn over the party boxes.
    BuildRoster(frame, hall);

    // Deactivated last, once the parts are in place, and only then handed over. The top bar reads
    // myGuildMenu from here.
    root.SetActive(false);
    gm.Panel_Guild = &root;
    gm.myGuildMenu = &hall;
}

void BuildGuildTopBar(Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self) {
    Object& top = canvas.runtime().CreateObject("Panel_Top", &canvas);
    auto& rect = top.AddComponent<engine::RectTransform>();
    // Anchored to both upper corners with the pivot at the top: a width delta of 0 gives the full
    // canvas width and 150 is the height. The inner Bar stays 1080 wide, so its contents keep
    // their distances on a wider canvas.
    rect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({0.0f, 150.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    top.AddComponent<PanelControl>();
    Plate(top, kPlate, true);
    Object& bar = Box(top, "Bar", {0.0f, 0.0f}, {1080.0f, 150.0f});
    ManagerPressable(bar, "HomeButton", {-405.0f, 0.0f}, {230.0f, 104.0f}, kHomeWords, self,
                     &GameManager::OnGuildButton);
    // Dereferenced without a test, so the hall must already have been built with this same game
    // manager.
    GuildMenu& hall = *gm.myGuildMenu;
    Pic(Box(bar, "GoldIcon", {-230.0f, 0.0f}, {76.0f, 76.0f}), kGoldIcon);
    hall.Gold = &Written(bar, "Gold", {-60.0f, 0.0f}, {250.0f, 90.0f}, 46, TextAnchor::MiddleLeft);
    Pic(Box(bar, "SmiteIcon", {110.0f, 0.0f}, {70.0f, 70.0f}), kSmiteIcon);
    // The smite bars fill from the bottom: the running interval behind, the whole points in front.
    Object& barBack = Box(bar, "SmiteBarBack", {170.0f, 0.0f}, {34.0f, 104.0f});
    Plate(barBack, kBarBack);
    // Makes one fill with its pivot at the bottom, so that scaling y lets it grow upwards. It
    // spans -48 to 48 and is 26 wide, which leaves a 4 pixel rim of the 34 x 104 back on each
    // side.
    const auto fill = [&bar](const std::string& name, Color colour) -> engine::Image& {
        Object& o = Box(bar, name, {170.0f, -48.0f}, {26.0f, 96.0f});
        o.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
        o.GetComponent<engine::RectTransform>()->SetAnchoredPosition({170.0f, -48.0f});
        return Plate(o, colour);
    };
    // Created first so that SmiteFill2, on exactly the same rectangle, is drawn over it; where the
    // front bar is shorter, this paler one remains visible above.
    hall.SmiteFill = &fill("SmiteFill", {0.45f, 0.55f, 0.95f, 0.6f});
    hall.SmiteFill2 = &fill("SmiteFill2", {0.55f, 0.75f, 1.0f, 1.0f});
    hall.Smite = &Written(bar, "Smite", {355.0f, 0.0f}, {300.0f, 90.0f}, 46, TextAnchor::MiddleLeft);
    top.SetActive(false);
    gm.Panel_Top = &top;
}

void BuildGuildMasterScreen(Object& canvas, GameManager& gm, const engine::Ref<GameManager>& self) {
    Object& root = canvas.runtime().CreateObject("Panel_GuildMaster", &canvas);
    auto& rootRect = root.AddComponent<engine::RectTransform>();
    rootRect.SetAnchors(engine::AnchorPreset::Stretch);
    rootRect.SetSizeDelta({0.0f, 0.0f});
    root.AddComponent<PanelControl>().OffDelay = 0.35f;
    Plate(root, {0.04f, 0.05f, 0.09f, 0.72f}).SetBackdrop(true);
    GuildMasterMenu& master = root.AddComponent<GuildMasterMenu>();
    Object& frame = SwitchedPanel(root, "Content", {0.0f, 0.0f}, {1080.0f, kFrameHeight});
    // Set in the title face like every other screen's title.
    Said(frame, "Title", At(0.0f, 240.0f), {1000.0f, 110.0f}, 68, kGuildMasterWords, TextAnchor::MiddleCenter,
         true);
    // The two services: the button and its price line. The roster's
    // back is taller: the video call (added with the guild operations) sits inside it, below the price.
    const struct {
        const char* name;
        game::Words words;
        float top;
        float height;
        engine::Ref<engine::Text>* price;
        void (GameManager::*action)();
    } services[] = {{"RecoverButton", kRecoverWords, 600.0f, 240.0f, &master.myPrice1,
                     &GameManager::ButtonRecoverCharacter},
                    {"ReloadButton", kReloadWords, 950.0f, 340.0f, &master.myPrice2,
                     &GameManager::ButtonReloadCharacter}};
    for (const auto& s : services) {
        Object& back = Box(frame, std::string(s.name) + "Back", At(0.0f, s.top), {960.0f, s.height});
        Plate(back, kPlate);
        const float extra = (s.height - 240.0f) / 2.0f;
        ManagerPressable(back, s.name, {0.0f, 40.0f + extra}, {620.0f, 110.0f}, s.words, self, s.action, 44);
        *s.price =
            &Written(back, "Price", {0.0f, -70.0f + extra}, {900.0f, 60.0f}, 40, TextAnchor::MiddleCenter);
    }
    // The play mark of the video call, on the call's button left of its words, shown while a video
    // is ready.
    Object& video = Box(frame, "RefreshADBack", At(kVideoCallIconX, 950.0f - kVideoCallY), {56.0f, 56.0f});
    master.RefreshADBack = &Pic(video, kVideoIcon);
    master.RefreshADBack->SetEnabled(false);
    engine::Button& back =
        Pressable(frame, "ExitButton", At(0.0f, 1240.0f), {420.0f, 110.0f}, kBackWords, 44);
    const engine::Ref<GuildMasterMenu> masterRef(master);
    back.AddListener([masterRef] {
        if (GuildMasterMenu* m = masterRef.get()) m->ExitShop();
    });
    root.SetActive(false);
    gm.GuildMasterMenu = &master;
}

void BuildTownLife(Object& town, GameManager& gm) {
    engine::Runtime& rt = town.runtime();
    // The town picture follows the device's tilt inside the zoomed background.
    if (Object* picture = town.Find("TownBackground/Town"))
        picture->AddComponent<BackgroundControl>().Speed = 0.3f;
    BackImageSet& backs = town.AddComponent<BackImageSet>();
    for (const char* picture :
         {"story/landscape-castle.jpg", "story/landscape-bridge.jpg", "story/landscape-plain.jpg"})
        backs.ImageSet.push_back(engine::GetPicture(picture));
    // The sky of the town, crossfading with the roster's clock.
    Object& skyRoot = rt.CreateObject("Sky", &town);
    skyRoot.transform().SetLocalPosition({3.6f, 7.6f, 0.0f});
    const auto skyLayer = [&rt, &skyRoot](const char* name, int order) -> engine::SpriteRenderer& {
        Object& o = rt.CreateObject(name, &skyRoot);
        o.transform().SetLocalScale({1.6f, 1.6f, 1.0f});
        auto& r = o.AddComponent<engine::SpriteRenderer>();
        r.SetSortingOrder(order);
        return r;
    };
    ChangeSky& sky = skyRoot.AddComponent<ChangeSky>();
    // The time-of-day pictures are small: no screen leaves room for them, and over the top edge they
    // peeked out beside the top bar and into the margins of a tall window. They lie behind the town
    // picture, whose own sky they belong to; the crossfade runs on.
    sky.NowSky = &skyLayer("NowSky", -2);
    sky.NextSky = &skyLayer("NextSky", -1);
    TownLifeCover& cover = town.AddComponent<TownLifeCover>();
    cover.Life = {sky.NowSky, sky.NextSky};
    for (const char* picture :
         {"misc/time-schedules/default/schedule-dawn.png", "misc/time-schedules/default/schedule-morning.png",
          "misc/time-schedules/default/schedule-afternoon.png",
          "misc/time-schedules/default/schedule-dusk.png",
          "misc/time-schedules/default/schedule-firstwatch.png"})
        sky.Sky.push_back(engine::GetPicture(picture));
    sky.SkyTime = {3.0f, 6.0f, 9.0f, 12.0f, 15.0f};

    // A drifting cloud of birds over the roofs.
    Object& drift = rt.CreateObject("Drift", &town);
    drift.transform().SetLocalPosition({2.0f, 5.6f, 0.0f});
    drift.transform().SetLocalScale({1.2f, 1.2f, 1.0f});
    drift.AddComponent<engine::SpriteRenderer>().SetPicture(
        engine::GetPicture("halo/elven/druid-healing4.png"));
    drift.GetComponent<engine::SpriteRenderer>()->SetSortingOrder(40);
    drift.AddComponent<LoopScroll>();
    cover.Life.emplace_back(drift.GetComponent<engine::SpriteRenderer>());

    // Walkers along the open strip of street below the hall's last row of buttons, each coming out
    // from behind the options button or the right edge, one route each.
    Object& spawner = rt.CreateObject("NPCdemo", &town);
    NPCdemo& demo = spawner.AddComponent<NPCdemo>();
    const struct {
        Vec3 points[3];
        bool left[3];
        int wait[3];
    } routes[] = {
        {{{-3.8f, -8.75f, 0.0f}, {1.5f, -8.8f, 0.0f}, {6.5f, -8.75f, 0.0f}},
         {false, false, false},
         {0, 1, 2}},
        {{{6.5f, -8.8f, 0.0f}, {2.5f, -8.75f, 0.0f}, {-3.8f, -8.8f, 0.0f}}, {true, true, true}, {0, 2, 1}},
        {{{-3.8f, -8.7f, 0.0f}, {0.5f, -8.75f, 0.0f}, {6.5f, -8.7f, 0.0f}}, {false, false, false}, {1, 1, 3}},
    };
    int n = 0;
    for (const auto& route : routes) {
        Object& walkerObject = rt.CreateObject("Walker" + std::to_string(n), &spawner);
        MoveWaypoint& walker = walkerObject.AddComponent<MoveWaypoint>();
        walker.speed = 1.2f;
        Object& figure = rt.CreateObject("Figure", &walkerObject);
        figure.transform().SetLocalScale({1.4f, 1.4f, 1.0f});
        walker.myCharacter = &figure.AddComponent<engine::SpriteRenderer>();
        cover.Life.emplace_back(walker.myCharacter);
        for (int p = 0; p < 3; ++p) {
            Object& point = rt.CreateObject("Point" + std::to_string(p), &walkerObject);
            point.transform().SetPosition(route.points[p]);
            Waypoint& w = point.AddComponent<Waypoint>();
            w.isLeft = route.left[p];
            w.WaitDelay = route.wait[p];
            walker.myWaypoint.emplace_back(&w);
        }
        walkerObject.SetActive(false);
        demo.Sets.emplace_back(&walker);
        ++n;
    }
    gm.myNPCdemo = &demo;
}

}  // namespace game
