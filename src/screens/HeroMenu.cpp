/*
 * Runs one character list and the purchases made from it. SetIcons hands the list's two flags to
 * its cells and has them redraw, and SetCursor keeps the selection that OpenInfo and SetHero act
 * on. Buying takes two steps: SetHero or RandomHero checks the gold and asks, then the matching OK
 * method, called from the message, works out the price again and takes the gold. Both purchases
 * then call SetCursor to repaint the cells and send an event.
 */
#include "screens/HeroMenu.h"

#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"
#include "screens/CharaInfoPopup.h"
#include "screens/HeroIcon.h"

namespace game {

namespace {

// Worked out from the player's current SumHero on each call, so the question and the charge each
// use the value of their moment. It is 0 when the manager, its price table or the player record is
// missing.
int SummonPrice() {
    const GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    return gm != nullptr && gm->myPrice && player != nullptr
               ? gm->myPrice->GetPrice_SummonHero(player->SumHero)
               : 0;
}

// Feeds the label in SetIcons as well as the question and the charge, so all three come from one
// source.
int RandomClassPrice() {
    const GameManager* gm = GameManager::one.get();
    return gm != nullptr && gm->myPrice ? gm->myPrice->GetPrice_RandomHero(0) : 0;
}

}  // namespace

void HeroMenu::OnEnable() {
    const auto tint = [this](const engine::Ref<engine::Image>& tab, bool mine) {
        if (tab) tab->SetColor(mine ? TabOnColor : TabOffColor);
    };
    tint(HeroTab, isHeroMenu);
    tint(MobTab, isMobMenu);
    // The guild-member tab lights up when neither flag is set, the same rule by which a cell falls
    // through to the member table.
    tint(NPCTab, !isHeroMenu && !isMobMenu);
}

void HeroMenu::SetIcons() {
    // A rebuild drops the selection, so SetHero does nothing until a cell is chosen again.
    Cursor = -1;
    for (const engine::Ref<HeroIcon>& ref : Heros) {
        HeroIcon* cell = ref.get();
        if (cell == nullptr) continue;
        // The flags go in before SetIcon, which picks its table by them; SetBackground comes last
        // because it needs the isReleased that SetIcon sets.
        cell->isHero = isHeroMenu;
        cell->isMob = isMobMenu;
        cell->SetIcon();
        cell->SetBackground(false);
    }
    if (isHeroMenu && RandomPrice)
        RandomPrice->SetText(GameManager::Str(85, std::to_string(RandomClassPrice())));
}

// Repaints the whole grid, so the old highlight goes without being tracked. With -1 no cell
// matches and the highlight disappears.
void HeroMenu::SetCursor(int index) {
    Cursor = index;
    for (int i = 0; i < static_cast<int>(Heros.size()); ++i)
        if (HeroIcon* cell = Heros[static_cast<std::size_t>(i)].get()) cell->SetBackground(i == Cursor);
}

void HeroMenu::OpenInfo() {
    if (CharaInfoPopup* popup = Popup.get()) popup->SetData(isHeroMenu, isMobMenu, true, Cursor);
}

void HeroMenu::TooLittleGold() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr || !gm->myMessage) return;
    const engine::Ref<GameManager> manager(*gm);
    gm->myMessage->SetMessage(GameManager::Str(72), GameManager::Str(93), -1, 0, [manager] {
        if (GameManager* m = manager.get()) m->ResultOK();
    });
}

void HeroMenu::SetHero() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    // Having nothing selected, or the class already in play, ends here without a question or a
    // charge.
    if (Cursor < 0 || Cursor >= static_cast<int>(Heros.size()) || Cursor == player->Class) return;
    const int price = SummonPrice();
    // Gold equal to the price is enough: at a price of 500, a player with 500 gets the question
    // and one with 499 gets the refusal.
    if (player->Gold < price) {
        TooLittleGold();
        return;
    }
    if (!gm->myMessage) return;
    const auto row = gm->HeroCharaData ? gm->HeroCharaData->Row(Cursor) : nullptr;
    const engine::Ref<HeroMenu> self(*this);
    gm->myMessage->SetMessage(GameManager::Str(49),
                              GameManager::Str(47, std::to_string(price), row ? row->Name() : std::string()),
                              -1, 1, [self] {
                                  if (HeroMenu* m = self.get()) m->SetHeroOK();
                              });
}

// Tests the selection again, as it may have changed while the question was open, and does so
// before ConsumeGold so that a rejected choice costs nothing.
void HeroMenu::SetHeroOK() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    const int price = SummonPrice();
    if (Cursor < 0 || Cursor >= static_cast<int>(Heros.size()) || Cursor == player->Class) return;
    if (!player->ConsumeGold(price)) return;
    // Taken before the guild menu gets the new class, so the event can report the one left behind.
    const int from = player->Class;
    if (gm->myGuildMenu) gm->myGuildMenu->SetHero(Cursor);
    // The cursor keeps its value; the call is for the repaint, which puts the current-class mark
    // on the right cell.
    SetCursor(Cursor);
    gm->ChangedHero = Cursor;
    guild_ops::SendEvent("HeroSummon", {{"MaxLevel", player->MaxLevelOfAll},
                                        {"CharaSum", player->SumHero},
                                        {"LevelSum", player->SumLevel},
                                        {"GuildSum", player->SumGuild},
                                        {"FromClass", from},
                                        {"ToClass", Cursor},
                                        {"Area", guild_ops::Area(*player)}});
}

void HeroMenu::RandomHero() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    const int price = RandomClassPrice();
    if (player->Gold < price) {
        TooLittleGold();
        return;
    }
    if (!gm->myMessage) return;
    const engine::Ref<HeroMenu> self(*this);
    gm->myMessage->SetMessage(GameManager::Str(50), GameManager::Str(48, std::to_string(price)), -1, 1,
                              [self] {
                                  if (HeroMenu* m = self.get()) m->RandomHeroOK();
                              });
}

void HeroMenu::RandomHeroOK() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    // The check in RandomHero was made before the question, so the result here decides; on false
    // the method stops before the draw.
    if (!player->ConsumeGold(RandomClassPrice())) return;
    const int from = player->Class;
    if (gm->myGuildMenu) gm->myGuildMenu->SetRandomHero();
    // The list does not select the drawn class. Clearing the cursor also repaints the
    // current-class mark.
    SetCursor(-1);
    guild_ops::SendEvent("HeroRandom", {{"MaxLevel", player->MaxLevelOfAll},
                                        {"CharaSum", player->SumHero},
                                        {"LevelSum", player->SumLevel},
                                        {"GuildSum", player->SumGuild},
                                        {"FromClass", from},
                                        {"Area", guild_ops::Area(*player)}});
}

void HeroMenu::Gotcha() {
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    // The draw costs 0 but still goes through ConsumeGold, whose refusal stops it.
    if (gm == nullptr || player == nullptr || !player->ConsumeGold(0)) return;
    gm->NewCharacter(0);
    // Has to follow NewCharacter, so that the cells are filled from the record as it stands after
    // the draw.
    SetIcons();
    player->Save(true, false, false, false);
}

}  // namespace game
