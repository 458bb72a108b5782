#include "screens/MissionMenu.h"

#include <algorithm>

#include "data/StageManager.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "screens/MissionItem.h"

namespace game {

namespace {

constexpr engine::Color kChosenTitle = engine::Color::White();
constexpr engine::Color kOtherTitle{0.5f, 0.5f, 0.5f, 1.0f};
// A campaign choice dims the other rows' titles a little differently from a rebuild.
constexpr engine::Color kOtherChosenTitle{0.6f, 0.6f, 0.6f, 0.6f};

// The highlight is recoloured from the row's own pair of colours, while the edge is switched on
// for the chosen row alone.
void Colour(MissionItem& row, bool chosen, engine::Color otherTitle) {
    if (row.Title) row.Title->SetColor(chosen ? kChosenTitle : otherTitle);
    if (row.Highlight) row.Highlight->SetColor(chosen ? row.HighlightColor : row.NormalColor);
    if (row.HighlightEdge) row.HighlightEdge->object().SetActive(chosen);
}

}  // namespace

void MissionMenu::Start() {
    if (isEventMenu)
        ResetSpecialMissionItems();
    else
        ResetMissionItems();
}

// Gives 0 when the stage tables are missing, and the callers then hide the rows.
int MissionMenu::SpecialRowCount() const {
    const GameManager* gm = GameManager::one.get();
    return gm != nullptr && gm->Stages ? static_cast<int>(gm->Stages->EventArea.size()) : 0;
}

void MissionMenu::ResetMissionItems() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    const int rows = static_cast<int>(Missions.size());
    // At least one area counts as open: with 6 rows, an AreaOpen of 0 gives 1 and one of 9 gives
    // 6. The inner max keeps the upper bound at 1 or more when there are no rows, because
    // std::clamp needs it not to be below the lower one.
    MaxMission = std::clamp(player->AreaOpen, 1, std::max(rows, 1));
    for (int i = 0; i < rows; ++i) {
        MissionItem* row = Missions[static_cast<std::size_t>(i)].get();
        if (row == nullptr) continue;
        if (i >= MaxMission) {
            row->object().SetActive(false);
            continue;
        }
        // Set before SetItem, which looks up the area's stage table by Index.
        row->Index = i;
        const int recent = i < static_cast<int>(player->RecentStage.size())
                               ? player->RecentStage[static_cast<std::size_t>(i)]
                               : 0;
        row->SetItem(recent);
        // An area without an entry counts as already announced, so a short list raises no message.
        const bool noticed = i < static_cast<int>(player->NoticeAreaOpen.size())
                                 ? player->NoticeAreaOpen[static_cast<std::size_t>(i)]
                                 : true;
        if (!noticed && gm->myMessage) {
            // Read after SetItem, which writes the title that the message quotes. The area is
            // marked only when there is a message box to show it, so otherwise the notice waits
            // for a later rebuild.
            const std::string title = row->Title ? row->Title->text() : std::string();
            gm->myMessage->SetMessage(GameManager::Str(272), GameManager::Str(273, title), -1, 0, nullptr);
            player->SaveAreaNoticed(i);
        }
        Colour(*row, i == gm->nowArea, kOtherTitle);
    }
}

void MissionMenu::ResetSpecialMissionItems() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    const int count = SpecialRowCount();
    for (int i = 0; i < static_cast<int>(Missions.size()); ++i) {
        MissionItem* row = Missions[static_cast<std::size_t>(i)].get();
        if (row == nullptr) continue;
        if (i >= count) {
            row->object().SetActive(false);
            continue;
        }
        row->Index = i;
        // Filling a special row also sets nowArea to -1, so rebuilding this screen drops the
        // campaign choice.
        row->SetItem(0);
        Colour(*row, i == gm->nowSpecialArea, kOtherTitle);
    }
}

// Shows rows as well as colouring them, so a row hidden earlier returns once shownCount has grown
// past it.
void MissionMenu::ColourRows(int chosen, int shownCount, bool campaignChoice) {
    for (int i = 0; i < static_cast<int>(Missions.size()); ++i) {
        MissionItem* row = Missions[static_cast<std::size_t>(i)].get();
        if (row == nullptr) continue;
        if (i >= shownCount) {
            row->object().SetActive(false);
            continue;
        }
        row->object().SetActive(true);
        Colour(*row, i == chosen, campaignChoice ? kOtherChosenTitle : kOtherTitle);
    }
}

void MissionMenu::SetMission(int num) {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    if (isEventMenu) {
        // A special choice records only its row and leaves nowStage and currentStageData as they
        // were.
        gm->nowArea = -1;
        gm->nowSpecialArea = num;
        ColourRows(num, SpecialRowCount(), false);
        return;
    }
    const PlayerData* player = PlayerData::one.get();
    gm->nowArea = num;
    const int rows = static_cast<int>(Missions.size());
    // The stage comes from the row's own level, so a caller must update playLevel first. A num
    // outside the grid keeps the previous nowStage, which the table lookup below then uses.
    if (num >= 0 && num < rows && Missions[static_cast<std::size_t>(num)])
        gm->nowStage = Missions[static_cast<std::size_t>(num)]->playLevel;
    if (player != nullptr) MaxMission = std::clamp(player->AreaOpen, 1, std::max(rows, 1));
    ColourRows(num, MaxMission, true);
    const StageData* table = gm->Stages ? gm->Stages->AreaTable(num) : nullptr;
    // Becomes null when the area has no table; bossCount then keeps its previous value.
    gm->currentStageData = table != nullptr ? table->Stage(gm->nowStage) : nullptr;
    if (gm->currentStageData) gm->bossCount = gm->currentStageData->MobCount;
    if (Description) Description->SetText(GameManager::Str(300 + num));
}

void MissionMenu::SetPartyIcons() {
    CopyPartyIcons(PartyIcon, PartyName);
}

void CopyPartyIcons(std::array<engine::Ref<engine::Image>, 4>& icons,
                    std::array<engine::Ref<engine::Text>, 4>& names) {
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !gm->myGuildMenu) return;
    // The hall's first frame empties box 0, which the party panel fills again when it opens; the
    // strip may come first, so the guild master takes box 0 here as the party panel puts it there.
    gm->myGuildMenu->SetPartyCharacter(0, 0, 0);
    for (const engine::Ref<PartyUIBox>& ref : gm->myGuildMenu->Party) {
        const PartyUIBox* box = ref.get();
        if (box == nullptr || box->orderIndex < 0 || box->orderIndex >= 4) continue;
        const auto at = static_cast<std::size_t>(box->orderIndex);
        if (icons[at] && box->IconImage) {
            icons[at]->SetPicture(box->IconImage->picture());
            // An empty box has no picture: its place stays blank rather than a plain square.
            icons[at]->SetEnabled(box->IconImage->picture() != nullptr);
        }
        if (names[at] && box->NameLabel) names[at]->SetText(box->NameLabel->text());
    }
}

}  // namespace game
