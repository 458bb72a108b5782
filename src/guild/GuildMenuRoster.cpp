// The guild hall's roster: drawing the members and the hero.

#include "guild/GuildMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/CharacterSet.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "guild/GuildMenuShared.h"
#include "progress/PlayerData.h"
#include "screens/SkillInfoPopup.h"
#include "widgets/PanelControl.h"
#include "widgets/UIcontrol.h"

namespace game {

using namespace guild_menu;

namespace {

using screen_switch::ShowObjectOf;

constexpr double kRosterMinutes = 15.0;
constexpr int kMaxRedraws = 101;
constexpr int kMaxHeroRedraws = 500;
constexpr int kLastHeroClass = 35;
constexpr float kRevealShuffle = 0.2f;
constexpr engine::Color kRefreshDisabled{1.0f, 1.0f, 1.0f, 0.4f};

// Texts of the roster redraw.
constexpr int kReloadTitle = 143;
constexpr int kReloadText1 = 144;
constexpr int kReloadText2 = 145;

}  // namespace

// ================================================================ roster set-up

void GuildMenu::SetGuildCharacters(bool resetHero, bool updateGuild, bool ShowMessage) {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    const int n = SlotCount();

    if (resetHero) {
        for (const auto& box : Party)
            if (box) box->Reset();
        SetRandomHero();
    } else {
        for (std::size_t k = 1; k < Party.size(); ++k)
            if (Party[k]) Party[k]->Reset();
        SetGuildHero(0, player->Class);
        gm->UpdatePlayerIssue();
    }

    // The stored roster stays only when every member slot names a row of the table.
    bool stored = n > 1;
    for (int s = 1; s < n && stored; ++s)
        stored = MemberRowOrEmpty(At(player->GuildBox, s, -1), "roster slot") >= 0;
    const bool keep = stored && !(engine::Clock::Now() > player->timeToUpdateGuild) && !updateGuild;

    if (keep) {
        for (int s = 1; s < n; ++s)
            SetGuildCharacter(s, At(player->GuildBox, s, -1), At(player->GuildStamina, s, 0), 0.0f);
    } else {
        const bool reveal = updateGuild && ShowMessage;
        const int spouse = MemberRowOrEmpty(player->EngagedNPC, "the spouse");
        int first = 1;
        if (spouse >= 0 && n > 1) {
            SetGuildCharacter(1, spouse, MaxStaminaOf(spouse), 0.0f);
            Put(player->GuildBox, 1, spouse);
            first = 2;
        }
        for (int s = first; s < n; ++s) {
            int r = GetRandomNPC();
            for (int redraws = 0; CheckSame(s, r) && redraws < kMaxRedraws; ++redraws)
                r = GetRandomNPC();
            const float delay = reveal ? 0.3f + 0.1f * static_cast<float>(s) : 0.0f;
            SetGuildCharacter(s, r, MaxStaminaOf(r), delay);
            Put(player->GuildBox, s, r);
        }
        player->timeToUpdateGuild = engine::Clock::Now().AddMinutes(kRosterMinutes);
        if (ShowMessage && gm->myMessage)
            gm->myMessage->SetMessage(Str(kReloadTitle), Str(kReloadText1) + "\r\n" + Str(kReloadText2), -1,
                                      0, nullptr);
        // Every draw is stored, not only the one with the message: the clock above already moved.
        gm->MustSave = 1;
    }

    Show(LoveHeart, MemberRowOrEmpty(player->EngagedNPC, "the spouse") >= 0);
    SetGuildTitle();
    SetStamina(false);
    SetPartyCharacter(0, 0, 0);
    gm->UpdatePlayerIssue();
}

void GuildMenu::ReloadGuildCharacters(bool showMessage) {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    gm->recoverGuildCount = 0;
    SetGuildCharacters(false, true, showMessage);
    for (int s = 1; s < SlotCount(); ++s)
        GuildCharacters[static_cast<std::size_t>(s)].Stamina =
            MaxStaminaOf(GuildCharacters[static_cast<std::size_t>(s)].setIndex);
    SetStamina(true);
    if (engine::Button* button = RefreshButton.get()) {
        button->SetEnabled(false);
        if (engine::Image* image = button->GetComponent<engine::Image>()) image->SetColor(kRefreshDisabled);
    }
    ShowObjectOf(RefreshText, false);
    ShowObjectOf(RefreshCountdown, true);
    ShowObjectOf(RefreshBack, false);
    SetFocusCharacter(0);
    UpdateHightLight();
    player->timeToUpdateGuild = engine::Clock::Now().AddMinutes(kRosterMinutes);
    gm->MustSave = 1;
    SetGuildTitle();
}

int GuildMenu::GetRandomNPC() {
    const PlayerData* player = Record();
    const int total = MemberRowCount();
    if (player == nullptr || total <= 0) return 0;
    long long sum = 0;
    std::vector<long long> cumulative(static_cast<std::size_t>(total));
    for (int j = 0; j < total; ++j) {
        const long long w = Joined(*player, j) ? std::clamp(Affection(*player, j) + 1000, 10, 2000) : 0;
        sum += w;
        cumulative[static_cast<std::size_t>(j)] = sum;
    }
    const int x = sum > 0 ? engine::Random::Range(0, static_cast<int>(sum)) : 0;
    for (int j = 0; j < total; ++j)
        if (x < cumulative[static_cast<std::size_t>(j)]) return j;
    return total - 1;
}

bool GuildMenu::CheckSame(int index, int setIndex) const {
    const PlayerData* player = Record();
    if (index == 0 || player == nullptr || !Joined(*player, setIndex)) return false;
    for (int s = 1; s < index && s < SlotCount(); ++s)
        if (GuildCharacters[static_cast<std::size_t>(s)].setIndex == setIndex) return true;
    return false;
}

void GuildMenu::SetGuildCharacter(int myIndex, int setNumber, int Stamina, float Delay) {
    GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) return;
    if (Delay != 0.0f) {
        // Started on the hall; a hidden hall cannot run it, so the slot is set at once.
        if (object().activeInHierarchy()) {
            StartRoutine(DelaySetGuildCharacter(myIndex, setNumber, Stamina, Delay));
            return;
        }
    }
    BindSlot(myIndex);
    slot->index = myIndex;
    slot->setIndex = setNumber;
    // A reveal still running for this slot belongs to an older draw.
    Put(revealPending_, myIndex, false);
    if (static_cast<std::size_t>(myIndex) < revealDraw_.size())
        ++revealDraw_[static_cast<std::size_t>(myIndex)];
    ShowMember(myIndex, setNumber);
    slot->Stamina = Stamina;
    WakePartyBoxes();
}

engine::Routine GuildMenu::DelaySetGuildCharacter(int myIndex, int setNumber, int Stamina, float Delay) {
    GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) co_return;
    BindSlot(myIndex);
    slot->index = myIndex;
    slot->setIndex = setNumber;
    slot->Stamina = Stamina;
    WakePartyBoxes();
    SetPicture(slot->myImage, QuestionImage);
    SetText(slot->myName, "");
    SetText(slot->myClass, "");
    Put(revealPending_, myIndex, true);
    const std::uint64_t draw = ++revealDraw_[static_cast<std::size_t>(myIndex)];

    co_await engine::WaitSeconds(std::max(0.0, static_cast<double>(Delay) - kRevealShuffle));

    const PlayerData* player = Record();
    const GameManager* gm = Manager();
    bool anyJoined = false;
    if (player != nullptr)
        for (const int joined : player->AllGuildJoin)
            anyJoined = anyJoined || joined != 0;
    float t = 0.0f;
    // A slot settled early (taken into the party) stops shuffling.
    while (t < kRevealShuffle && At(revealPending_, myIndex, false)) {
        if (anyJoined && gm != nullptr && player != nullptr) {
            int r = 0;
            do {
                r = engine::Random::Range(0, static_cast<int>(player->AllGuildJoin.size()));
            } while (!Joined(*player, r));
            if (GuildCharacter* s = Slot(myIndex)) SetPicture(s->myImage, PictureOf(gm->NPCSpriteData, r));
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // A later draw of the same slot owns it now.
    if (static_cast<std::size_t>(myIndex) >= revealDraw_.size() ||
        draw != revealDraw_[static_cast<std::size_t>(myIndex)])
        co_return;
    Put(revealPending_, myIndex, false);
    ShowMember(myIndex, setNumber);
}

void GuildMenu::UpdateGuild() {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    if (Hidden()) {
        // Out of sight (a battle, a town screen) nobody sees the slots: they are drawn when the
        // hall is shown again. What the refresh does to the record happens now: the hero slot
        // follows the current class, and the class's level and experience are resolved.
        drawGuildOnShow_ = true;
        focusAfterGuild_ = false;
        if (const int hero = TakeHeroClass(0, player->Class); hero >= 0) player->ResetExp(hero);
        gm->UpdatePlayerIssue();
    } else {
        DrawGuild();
    }
    player->SaveGuildBox(-1);
}

void GuildMenu::DrawGuild() {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    SetGuildHero(0, player->Class);
    gm->UpdatePlayerIssue();
    for (int s = 1; s < SlotCount(); ++s) {
        const GuildCharacter& slot = GuildCharacters[static_cast<std::size_t>(s)];
        SetGuildCharacter(s, slot.setIndex, slot.Stamina, 0.0f);
    }
    if (FocusIndex >= 1) ShowLove(FocusSet);
    SetGuildTitle();
}

void GuildMenu::AddNewNPC(int index) {
    PlayerData* player = Record();
    if (player == nullptr) return;
    const int n = SlotCount();
    int chosen = -1;
    for (int s = 1; s < n && chosen < 0; ++s) {
        const int row = GuildCharacters[static_cast<std::size_t>(s)].setIndex;
        bool taken = row == player->EngagedNPC;
        for (std::size_t k = 1; k < Party.size() && k < 4; ++k)
            taken = taken || (Party[k] && Party[k]->dataIndex == row);
        if (!taken) chosen = s;
    }
    if (chosen < 0) chosen = std::min(5, n - 1);
    player->CheckCharaCount();
    if (player->SumGuild >= 20) player->SetAchieveMent(achievement20GuildMembers);
    if (player->SumGuild >= 30) player->SetAchieveMent(achievement30GuildMembers);
    SetGuildTitle();
    SetGuildCharacter(chosen, index, MaxStaminaOf(index), 0.0f);
    Put(player->GuildBox, chosen, index);
    UpdateGuild();
    SetFocusCharacter(chosen);
}

// ================================================================ the hero slot

std::string GuildMenu::HeroClassLine(int setNumber) const {
    const PlayerData* player = Record();
    const auto row = HeroRow(setNumber);
    const int level = player ? At(player->ClassLevel, setNumber, 1) : 1;
    return (row ? row->Name() : std::string()) + " (Lv" + std::to_string(level) + ")";
}

int GuildMenu::ShownHeroClass(int setNumber) const {
    if (setNumber >= 0 && setNumber < std::max(HeroRowCount(), 1)) return setNumber;
    engine::Log::Warning("Guild hall: hero class " + std::to_string(setNumber) +
                         " is not in the table; class 0 is shown");
    return 0;
}

int GuildMenu::TakeHeroClass(int myIndex, int setNumber) {
    PlayerData* player = Record();
    GuildCharacter* slot = Slot(myIndex);
    if (player == nullptr || slot == nullptr) return -1;
    setNumber = ShownHeroClass(setNumber);
    player->Level = At(player->ClassLevel, setNumber, player->Level);
    const auto row = HeroRow(setNumber);
    slot->index = myIndex;
    slot->setIndex = setNumber;
    slot->Skill1Name = row ? row->Skill1Name() : std::string();
    slot->Skill2Name = row ? row->Skill2Name() : std::string();
    slot->Stamina = kHeroStamina;
    WakePartyBoxes();
    return setNumber;
}

void GuildMenu::SetGuildHero(int myIndex, int setNumber) {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    GuildCharacter* slot = Slot(myIndex);
    if (player == nullptr || gm == nullptr || slot == nullptr) return;
    setNumber = TakeHeroClass(myIndex, setNumber);
    BindSlot(myIndex);
    const auto row = HeroRow(setNumber);
    SetPicture(slot->myImage, PictureOf(gm->HeroSpriteData, row ? row->Image : 0));
    SetText(slot->myName, player->myName);
    SetText(slot->myClass, HeroClassLine(setNumber));
    player->ResetExp(setNumber);
    SetStatData(myIndex, setNumber);
    if (slot->myImage) SetPicture(FocusImage, slot->myImage->picture());
    if (slot->myName) SetText(FocusName, slot->myName->text());
    if (slot->myClass) SetText(FocusClass, slot->myClass->text());
}

void GuildMenu::SetHero(int index) {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    SetGuildHero(0, index);
    gm->UpdatePlayerIssue();
    player->SavePlayer();
    switch (index) {
        case 28:
            player->SetAchieveMent(achievementBecomeHero);
            break;
        case 30:
            player->SetAchieveMent(achievementBecomeEvilLord);
            break;
        case 32:
            player->SetAchieveMent(achievementBecomeKing);
            break;
        case 34:
            player->SetAchieveMent(achievementBecomeMessiah);
            break;
        default:
            break;
    }
}

void GuildMenu::SetRandomHero() {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr || gm == nullptr) return;
    const int c = player->Class;
    const int total = HeroRowCount();
    int b = engine::Random::Range(0, total);
    bool accepted = b != c && At(player->ClassOpen, b, false);
    for (int redraws = 0; !accepted && redraws < kMaxHeroRedraws; ++redraws) {
        b = engine::Random::Range(0, total);
        accepted = b != c && At(player->ClassOpen, b, false);
    }
    if (!accepted) b = 0;
    if (b == 0 && At(player->ClassOpen, kLastHeroClass, false)) b = kLastHeroClass;
    if (b != c) gm->ChangedHero = b;
    SetGuildHero(0, b);
    SetFocusCharacter(0);
    gm->UpdatePlayerIssue();
    player->SavePlayer();
}

}  // namespace game
