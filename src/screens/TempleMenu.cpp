#include "screens/TempleMenu.h"

#include <string>

#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"

namespace game {

namespace {

// A class number outside the list counts as not mastered, and Master below ignores one, so neither
// can reach past the vector.
bool Mastered(const PlayerData& player, int c) {
    return c >= 0 && c < static_cast<int>(player.ClassMaster.size()) &&
           player.ClassMaster[static_cast<std::size_t>(c)];
}

void Master(PlayerData& player, int c) {
    if (c >= 0 && c < static_cast<int>(player.ClassMaster.size()))
        player.ClassMaster[static_cast<std::size_t>(c)] = true;
}

using screen_switch::SetText;

}  // namespace

void TempleMenu::Awake() {
    SetNextClass();
    // Replaces the level SetNextClass has just worked out; the 10 stands until SetNextClass runs
    // again, for instance through UpdateUI.
    LevelNeeded = 10;
    if (const PlayerData* player = PlayerData::one.get()) NextClassIndex[8] = player->Class;
}

// Rebuilds the slots from nothing. In slots 0 to 7 a 0 means empty; slot 8 normally holds the
// current class, where 0 is a real class.
void TempleMenu::SetNextClass() {
    PlayerData* player = PlayerData::one.get();
    NextClassIndex.fill(0);
    LevelNeeded = 0;
    if (player == nullptr) return;
    const PlayerData& p = *player;
    const int c = p.Class;
    NextClassIndex[8] = c;
    const auto m = [&p](int a) { return Mastered(p, a); };
    auto& s = NextClassIndex;
    if (c == 0) {
        s[0] = 1;
        s[1] = 2;
        s[2] = 3;
        s[3] = 4;
        if (m(19)) s[4] = 27;
        if (m(21)) s[5] = 30;
        if (m(23)) s[6] = 33;
        if (m(25)) s[7] = 36;
        // One mastery out of the four is enough. Class 39 then takes slot 8 in place of the
        // current class.
        if (m(29) || m(32) || m(35) || m(38)) s[8] = 39;
        LevelNeeded = 10;
    } else if (c >= 1 && c <= 4) {
        // The four first classes: two own classes, three crossings opened by their masteries, one
        // class of the next rank.
        struct Branch {
            int own1, own2;
            int cross[3][3];  // class, mastered a or b
            int next, need[3];
        };
        // The row is the current class minus 1. For class 1 the own classes are 5 and 6, and the
        // crossing {13, 7, 8} offers 13 once 7 or 8 is mastered.
        static constexpr Branch kBranches[4] = {
            {5, 6, {{13, 7, 8}, {14, 11, 12}, {15, 9, 10}}, 19, {13, 14, 15}},
            {7, 8, {{13, 5, 6}, {17, 11, 12}, {16, 9, 10}}, 21, {13, 16, 17}},
            {9, 10, {{15, 5, 6}, {18, 11, 12}, {16, 7, 8}}, 23, {15, 16, 18}},
            {11, 12, {{14, 5, 6}, {18, 9, 10}, {17, 7, 8}}, 25, {14, 17, 18}},
        };
        const Branch& b = kBranches[c - 1];
        s[0] = b.own1;
        s[1] = b.own2;
        // Crossings need a mastery on both sides: class 1 with 5 and 7 mastered gets 13 in slot 2,
        // but with 7 alone it gets none. A crossing keeps its slot even when the ones before it
        // are closed.
        if (m(b.own1) || m(b.own2)) {
            for (int k = 0; k < 3; ++k)
                if (m(b.cross[k][1]) || m(b.cross[k][2])) s[static_cast<std::size_t>(2 + k)] = b.cross[k][0];
        }
        // Independent of the crossings above; for class 1 any one of 13, 14 or 15 mastered puts 19
        // in slot 5.
        if (m(b.need[0]) || m(b.need[1]) || m(b.need[2])) s[5] = b.next;
        LevelNeeded = 20;
    } else if (c == 5) {
        LevelNeeded = 60;
    } else if (c >= 6 && c <= 18) {
        // Classes 5 to 18 fill none of the slots 0 to 7; their level still decides when they count
        // as mastered below.
        LevelNeeded = 30;
    } else if (c == 19 || c == 21 || c == 23 || c == 25 || c == 27) {
        s[2] = c + 1;
        LevelNeeded = 30;
    } else if (c == 28) {
        s[2] = 29;
        LevelNeeded = 60;
    } else if (c == 30 || c == 33 || c == 36) {
        // These lines climb in two steps: 30 offers 31 at level 30, and 31 offers 32 at level 60.
        // The lines from 33 and 36 do the same.
        s[2] = c + 1;
        LevelNeeded = 30;
    } else if (c == 31 || c == 34 || c == 37) {
        s[2] = c + 1;
        LevelNeeded = 60;
    } else {
        // Classes with no onward step end up here, such as 20, 32 and 39.
        LevelNeeded = 60;
    }
    // Reaching the level is enough for mastery, without leaving the class. No condition above asks
    // for the current class's own mastery, so recording it last does not make the slots stale.
    if (p.Level >= LevelNeeded) {
        Master(*player, c);
        player->SaveTemple();
    }
}

void TempleMenu::UpdateUI() {
    SetNextClass();
    const PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr) return;
    const auto gold = [](int n) { return GameManager::Str(kGoldText, std::to_string(n)); };
    SetText(SmiteLevelUp, GameManager::Str(kSmiteLevelUpText, std::to_string(player->SmiteLevel + 2)));
    SetText(SmiteLevelUpCost, gold(player->SmiteLevel * 1000 + 1000));
    // The damage formula of the smite itself: level x 20 + 400.
    SetText(SmiteLevelUpDescription,
            GameManager::Str(kSmiteOfferingText) + "\r\n" +
                GameManager::Str(kSmiteLevelUpDescText, std::to_string(player->SmiteLevel * 20 + 400),
                                 std::to_string(player->SmiteLevel * 20 + 420)));
    SetText(SmiteStockUpCost, gold(player->maxSmite * 10000 - 40000));
    SetText(SmiteStockUpDescription, GameManager::Str(kSmiteStockUpDescText, std::to_string(player->maxSmite),
                                                      std::to_string(player->maxSmite + 1)));
    SetText(RebirthCost, gold(kRebirthPrice));
    SetText(SmiteStockUp, GameManager::Str(kSmiteStockUpText));
    SetText(Rebirth, GameManager::Str(kRebirthText));
    SetText(RebirthDescription, GameManager::Str(kRebirthDescText));
    if (gm != nullptr) gm->UpdatePlayerIssue();
    for (int i = 0; i < kSlots; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int candidate = NextClassIndex[at];
        engine::Object* button = ClassButton[at].get();
        engine::Image* image = ClassImage[at].get();
        if (i < 8 && candidate <= 0) {
            if (button != nullptr) button->SetActive(false);
            if (image != nullptr) image->SetEnabled(false);
            SetText(ClassName[at], {});
            SetText(ClassCost[at], {});
            continue;
        }
        if (button != nullptr) button->SetActive(true);
        if (image != nullptr) image->SetEnabled(true);
        const bool available = i >= 8 || (player->Gold >= kChangePrice && player->Level >= LevelNeeded);
        const auto row = gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->Row(candidate) : nullptr;
        if (image != nullptr) {
            if (available) {
                image->SetColor(engine::Color::White());
                if (engine::PictureRef picture = row ? FindPicture(gm->HeroSpriteData, row->Image) : nullptr)
                    image->SetPicture(std::move(picture));
            } else {
                image->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
            }
        }
        SetText(ClassName[at], row ? row->Name() : std::string());
        const bool current = candidate == player->Class;
        if (button != nullptr) {
            if (auto* own = button->GetComponent<engine::Image>()) own->SetEnabled(!current);
            if (engine::Transform* first = button->transform().GetChild(0))
                if (auto* childImage = first->object().GetComponent<engine::Image>())
                    childImage->SetEnabled(!current);
        }
        SetText(ClassCost[at], current ? GameManager::Str(kCurrentClassText) : gold(kChangePrice));
    }
}

void TempleMenu::ButtonClassChage(int index) {
    PlayerData* player = PlayerData::one.get();
    if (player == nullptr || index < 0 || index >= kSlots) return;
    const int target = NextClassIndex[static_cast<std::size_t>(index)];
    // LevelNeeded belongs to the class being left, not to the target.
    if (target == player->Class || player->Gold < kChangePrice || player->Level < LevelNeeded) return;
    // A negative amount takes gold away. Payment comes before SetClass, so its redraw already sees
    // the reduced gold.
    player->GetGold(-kChangePrice);
    SetClass(target);
}

void TempleMenu::SetClass(int index) {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr) return;
    // Must come before Class is overwritten, as it marks the class being left.
    Master(*player, player->Class);
    player->Class = index;
    player->SaveTemple();
    if (gm != nullptr) gm->MustSave = 1;
    if (gm != nullptr && gm->myGuildMenu) {
        // Member 0 of the guild menu stands for the player's hero, so it is given the new class
        // and the focus.
        gm->myGuildMenu->SetGuildHero(0, player->Class);
        gm->myGuildMenu->SetFocusCharacter(0);
    }
    UpdateUI();
    if (gm != nullptr) gm->UpdatePlayerIssue();
    SetNextClass();
}

void TempleMenu::ButtonRebirth(int /*index*/) {
    PlayerData* player = PlayerData::one.get();
    GameManager* gm = GameManager::one.get();
    if (player == nullptr || player->Gold < kRebirthPrice) return;
    // The current class counts as mastered whatever its level; the other masteries are kept
    // through the rebirth.
    Master(*player, player->Class);
    player->Class = 0;
    // Has to be set before UpdateUI: with class 0 and an old level of 10 or more, SetNextClass
    // would mark class 0 as mastered at once.
    player->Level = 1;
    player->MaxLevel += kRebirthLevels;
    player->SaveTemple();
    if (gm != nullptr) gm->MustSave = 1;
    if (gm != nullptr && gm->myGuildMenu) {
        gm->myGuildMenu->SetGuildHero(0, 0);
        gm->myGuildMenu->SetFocusCharacter(0);
    }
    UpdateUI();
    if (gm != nullptr) gm->UpdatePlayerIssue();
    SetNextClass();
    player->GetGold(-kRebirthPrice);
}

}  // namespace game
