#include "scenes/screens/MissionScreens.h"

#include <string>

#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "scenes/SceneWords.h"
#include "scenes/screens/ScreenLayout.h"
#include "screens/DungeonMenu.h"
#include "screens/MissionItem.h"
#include "screens/MissionMenu.h"

namespace game {

using namespace screens_layout;
using engine::Vec2;

namespace {

// The caption of the button that opens the platform's leaderboard view.
constexpr int kLeaderboardButtonText = 440;

constexpr std::string_view kStageIcon = "attacks/sword-human.png";
constexpr std::string_view kBossIcon = "items/flame-sword.png";
constexpr std::string_view kEventIcon = "icons/crossed_sword_and_hammer.png";

constexpr float kRowTop = 300.0f;
constexpr float kRowStep = 170.0f;

// Reads menu.isEventMenu for the icon, the text width and the arrows, so that flag has to be set
// before the screen is built. Rows are 150 high and 170 apart: row 0 is centred at 300, row 2 at
// -40, with a gap of 20 between neighbours.
MissionItem& BuildRow(engine::Object& content, MissionMenu& menu, int i) {
    engine::Object& row = Element(content, "Mission" + std::to_string(i),
                                  {0.0f, kRowTop - kRowStep * static_cast<float>(i)}, {1000.0f, 150.0f});
    MissionItem& item = row.AddComponent<MissionItem>();
    item.Highlight = &Fill(row, kRowBack, true);
    item.isEventMenu = menu.isEventMenu;
    // On the event menu the row at index 2, the third, is marked as the week event.
    item.isWeekEvent = menu.isEventMenu && i == 2;
    // The listeners keep a reference and test it at each press, so a press does nothing once the
    // reference comes up empty.
    const engine::Ref<MissionItem> self(item);
    row.AddComponent<engine::Button>().AddListener([self] {
        if (MissionItem* m = self.get()) m->Tab();
    });
    // Centred at -494 and 12 wide, the edge covers -500 to -488, the leftmost strip of the
    // 1000-wide row.
    engine::Object& edge = Element(row, "HighlightEdge", {-494.0f, 0.0f}, {12.0f, 150.0f});
    item.HighlightEdge = &Fill(edge, {1.0f, 0.8f, 0.3f, 1.0f});
    item.myIcon = &PictureElement(row, "Icon", {-420.0f, 0.0f}, {110.0f, 110.0f},
                                  menu.isEventMenu ? kEventIcon : kStageIcon);
    // The text's left edge stays at -350 for both widths. With 560 the centre is -70 and the text
    // ends at 210, short of the previous arrow, which begins at 265; with 800 it runs on to 450.
    const float textWidth = menu.isEventMenu ? 800.0f : 560.0f;
    const float textX = -350.0f + textWidth / 2.0f;
    item.Title = &Label(row, "Title", {textX, 32.0f}, {textWidth, 64.0f}, 44);
    item.Description = &Label(row, "Description", {textX, -38.0f}, {textWidth, 60.0f}, 30);
    // Event rows get no arrows, so their ButtonPrev and ButtonNext are not assigned here.
    if (!menu.isEventMenu) {
        engine::Text* caption = nullptr;
        engine::Button& prev = TextButton(
            row, "ButtonPrev", {320.0f, 0.0f}, {110.0f, 110.0f}, -1,
            [self] {
                if (MissionItem* m = self.get()) m->PrevButton();
            },
            &caption);
        // The same caption pointer serves both arrows, so this text has to be set before the next
        // TextButton call overwrites it.
        caption->SetText("<");
        engine::Button& next = TextButton(
            row, "ButtonNext", {440.0f, 0.0f}, {110.0f, 110.0f}, -1,
            [self] {
                if (MissionItem* m = self.get()) m->NextButton();
            },
            &caption);
        caption->SetText(">");
        // The item holds the arrows' images, not their Button components.
        item.ButtonPrev = prev.object().GetComponent<engine::Image>();
        item.ButtonNext = next.object().GetComponent<engine::Image>();
    }
    return item;
}

}  // namespace

void BuildPartyStrip(engine::Object& content, std::array<engine::Ref<engine::Image>, 4>& icons,
                     std::array<engine::Ref<engine::Text>, 4>& names) {
    engine::Object& party = Element(content, "Party", {0.0f, -560.0f}, {1000.0f, 300.0f});
    Fill(party, kRowBack);
    WordsLabel(party, "PartyTitle", {0.0f, 115.0f}, {900.0f, 56.0f}, 38, kPartyWords);
    // Four columns, 250 apart and centred on the strip: -375, -125, 125 and 375.
    for (int i = 0; i < 4; ++i) {
        const float x = -375.0f + 250.0f * static_cast<float>(i);
        const auto at = static_cast<std::size_t>(i);
        icons[at] = &PictureElement(party, "PartyIcon" + std::to_string(i), {x, 0.0f}, {160.0f, 160.0f});
        // No picture has been given yet, so the image stays disabled until the place is filled.
        icons[at]->SetEnabled(false);
        names[at] = &Label(party, "PartyName" + std::to_string(i), {x, -110.0f}, {240.0f, 50.0f}, 30,
                           engine::TextAnchor::MiddleCenter);
    }
}

void BuildDungeonScreen(engine::Object& content, DungeonMenu& menu) {
    PictureElement(content, "DungeonPicture", {0.0f, 80.0f}, {420.0f, 420.0f}, "items/dragonstatue.png");
    menu.MaxLevel = &Label(content, "MaxLevel", {0.0f, 560.0f}, {900.0f, 80.0f}, 52,
                           engine::TextAnchor::MiddleCenter, true);
    menu.MaxScore =
        &Label(content, "MaxScore", {0.0f, 470.0f}, {900.0f, 70.0f}, 44, engine::TextAnchor::MiddleCenter);
    menu.Rank =
        &Label(content, "Rank", {0.0f, 390.0f}, {900.0f, 70.0f}, 44, engine::TextAnchor::MiddleCenter);
    // The platform's own view of the whole dungeon board, between the statue and the party.
    TextButton(content, "LeaderboardButton", {0.0f, -270.0f}, {440.0f, 110.0f}, kLeaderboardButtonText, [] {
        if (GameManager* gm = GameManager::one.get()) gm->ShowLeaderboardUI();
    });
    BuildPartyStrip(content, menu.PartyIcon, menu.PartyName);
}

void BuildMissionScreen(engine::Object& content, MissionMenu& menu, int rowCount) {
    menu.Icons = {engine::GetPicture(kStageIcon), engine::GetPicture(kBossIcon)};
    menu.Title = &Label(content, "MissionTitle", {0.0f, 600.0f}, {1000.0f, 80.0f}, 52,
                        engine::TextAnchor::MiddleCenter, true);
    menu.Description = &Label(content, "MissionDescription", {0.0f, 480.0f}, {1000.0f, 150.0f}, 34,
                              engine::TextAnchor::MiddleCenter);
    for (int i = 0; i < rowCount; ++i)
        menu.Missions.emplace_back(&BuildRow(content, menu, i));

    BuildPartyStrip(content, menu.PartyIcon, menu.PartyName);
}

}  // namespace game
