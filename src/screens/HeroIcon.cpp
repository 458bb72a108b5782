#include "screens/HeroIcon.h"

#include "engine/ui/PictureSource.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/HeroMenu.h"

namespace game {

namespace {

// An index outside the list gives the fallback, so a progress list shorter than the table reads as
// locked or as level 0.
template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : fallback;
}

}  // namespace

void HeroIcon::SetIcon() {
    const GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    const int n = MyNum;
    bool shown = false;
    if (isHero) {
        const auto row = gm->HeroCharaData ? gm->HeroCharaData->Row(n) : nullptr;
        shown = row != nullptr && At<bool>(player->ClassOpen, n, false);
        if (shown) {
            if (Name) Name->SetText(row->Name());
            if (Level)
                Level->SetText(std::to_string(At(player->ClassLevel, n, 0)) + " " + GameManager::Str(140));
            if (Icon) Icon->SetPicture(FindPicture(gm->HeroSpriteData, row->Image));
        }
    } else if (isMob) {
        const CharacterData* table = gm->BossCharaData.get();
        const auto row = table != nullptr && n < table->CharacterDataTotal() ? table->Row(n) : nullptr;
        shown = row != nullptr && At(player->AllMobKilled, n, 0) > 0;
        if (shown) {
            if (Name) Name->SetText({});
            if (Level) Level->SetText({});
            if (Icon) {
                Icon->SetPicture(FindPicture(gm->BossSpriteData, row->Image));
                auto* rect = Icon->object().GetComponent<engine::RectTransform>();
                if (rect != nullptr && Icon->picture()) {
                    const engine::Vec2 texture = Icon->picture()->size();
                    const engine::Vec2 size = rect->sizeDelta();
                    if (size.x > kMonsterZoom * texture.x && size.y > kMonsterZoom * texture.y)
                        rect->SetSizeDelta(texture * kMonsterZoom);
                }
            }
        }
    } else {
        const auto row = gm->NPCCharaData ? gm->NPCCharaData->Row(n) : nullptr;
        shown = row != nullptr && At(player->AllGuildJoin, n, 0) > 0;
        if (shown) {
            if (Name) Name->SetText(row->Name());
            // The same English word in every language.
            if (Level) Level->SetText(std::to_string(At(player->AllGuildLevel, n, 0)) + " Level");
            if (Icon) Icon->SetPicture(FindPicture(gm->NPCSpriteData, row->Image));
        }
    }
    isReleased = shown;
    for (engine::Component* part : std::initializer_list<engine::Component*>{
             Name.get(), Level.get(), Icon.get(), Frame.get(), Back.get()})
        if (part != nullptr) part->SetEnabled(shown);
    if (CurrentMark) {
        const bool current = n == player->Class;
        if (current && CurrentMarkText) CurrentMarkText->SetText(GameManager::Str(159));
        CurrentMark->SetActive(current);
    }
}

// Also refreshes the current-class mark, so HeroMenu::SetCursor can move the mark after a class
// change without refilling the cells.
void HeroIcon::SetBackground(bool OnOff) {
    const PlayerData* player = PlayerData::one.get();
    if (isReleased && Back) Back->SetColor(OnOff ? kSelected : BackColor);
    if (CurrentMark) CurrentMark->SetActive(player != nullptr && MyNum == player->Class && isHero);
}

void HeroIcon::ClickMyIcon() {
    if (!isReleased) return;
    const GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    HeroMenu* list = isHero ? gm->myHeroMenu.get() : isMob ? gm->myMobMenu.get() : gm->myNPCMenu.get();
    if (list == nullptr) return;
    // The cursor goes first, because OpenInfo passes the list's Cursor to the pop-up.
    list->SetCursor(MyNum);
    list->OpenInfo();
}

}  // namespace game
