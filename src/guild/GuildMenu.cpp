// The guild hall: creation, the slots and their texts, and the stamina.

#include "guild/GuildMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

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

constexpr int kSpousePictureRow = 11;
constexpr int kSpousePicture = 34;
constexpr int kProposeAffection = 1000;
constexpr int kGuildTitleText = 5;
constexpr int kLoveLabel = 146;

engine::Object* Child(engine::Object* slot, std::size_t i) {
    return slot == nullptr ? nullptr : slot->GetChild(i);
}

}  // namespace

// ================================================================ creation and first frame

void GuildMenu::Awake() {
    // The folder's children decide how many slots there are. The lists below are sized alike
    // because one slot number indexes all of them; without a folder the hall has no slots and the
    // loops over them do nothing.
    const std::size_t n = CharacterFolder ? CharacterFolder->childCount() : 0;
    GuildCharacters.assign(n, GuildCharacter{});
    for (std::size_t i = 0; i < n; ++i)
        GuildCharacters[i].index = static_cast<int>(i);
    isSelectable.assign(n, true);
    revealPending_.assign(n, false);
    revealDraw_.assign(n, 0);
    FocusIndex = 0;
}

void GuildMenu::Update() {
    // Retried every frame until the manager and the player's record both exist. The icons are
    // first updated on the frame after the set-up succeeds.
    if (!initialized) {
        Initialize();
        return;
    }
    const PlayerData* player = Record();
    if (player == nullptr) return;
    // The slot test comes first because FocusSet is a hero class while slot 0 is focused, and
    // reading it as a member row would look up some unrelated member's affection. At 1000 the
    // propose icon replaces the gift icon.
    const bool propose = FocusIndex >= 1 && Affection(*player, FocusSet) >= kProposeAffection;
    if (engine::Image* proposeIcon = Icon_Propose.get();
        proposeIcon != nullptr && proposeIcon->enabled() != propose)
        proposeIcon->SetEnabled(propose);
    if (engine::Image* gift = Icon_Gift.get(); gift != nullptr && gift->enabled() == propose)
        gift->SetEnabled(!propose);
}

void GuildMenu::OnEnable() {
    if (!drawGuildOnShow_ && !drawFocusOnShow_) return;
    const bool guild = std::exchange(drawGuildOnShow_, false);
    const bool focus = std::exchange(drawFocusOnShow_, false);
    if (focus && !focusAfterGuild_) DrawFocus(FocusIndex);
    if (guild) DrawGuild();
    if (focus && focusAfterGuild_) DrawFocus(FocusIndex);
}

void GuildMenu::OnDisable() {
    // A reveal cut off by hiding the hall settles at once, so no slot keeps the placeholder.
    for (int s = 0; s < SlotCount(); ++s)
        SettleReveal(s);
}

void GuildMenu::SettleReveal(int myIndex) {
    const GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr || !At(revealPending_, myIndex, false)) return;
    Put(revealPending_, myIndex, false);
    ShowMember(myIndex, slot->setIndex);
}

void GuildMenu::Initialize() {
    if (Manager() == nullptr || Record() == nullptr) return;
    SetGuildCharacters(false, false, false);
    SetFocusCharacter(0);
    Show(PartyBox, false);
    Show(MainMenu, true);
    Show(CharacterInfoBox, true);
    for (std::size_t k = 0; k < Party.size() && k < 4; ++k) {
        PartyUIBox* box = Party[k].get();
        if (box == nullptr) continue;
        box->Wake();
        box->Initialize();
        box->partyIndex = static_cast<int>(k);
        box->orderIndex = static_cast<int>(k);
    }
    initialized = true;
}

// ================================================================ slots

GuildCharacter* GuildMenu::Slot(int index) {
    if (index < 0 || index >= SlotCount()) return nullptr;
    return &GuildCharacters[static_cast<std::size_t>(index)];
}

const GuildCharacter* GuildMenu::Slot(int index) const {
    if (index < 0 || index >= SlotCount()) return nullptr;
    return &GuildCharacters[static_cast<std::size_t>(index)];
}

int GuildMenu::StaminaOf(int index) const {
    const GuildCharacter* slot = Slot(index);
    // An unknown slot reads as 0, which the roster icons treat as exhausted and therefore do not
    // let the player drag.
    return slot == nullptr ? 0 : slot->Stamina;
}

void GuildMenu::BindSlot(int myIndex) {
    GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr || !CharacterFolder) return;
    engine::Object* o = CharacterFolder->GetChild(static_cast<std::size_t>(myIndex));
    engine::Object* portrait = Child(o, 0);
    engine::Object* name = Child(o, 1);
    engine::Object* cls = Child(o, 2);
    // A missing child or component leaves an empty link instead of the one from an earlier
    // binding, so later writes skip that element.
    slot->myImage = portrait ? portrait->GetComponent<engine::Image>() : nullptr;
    slot->myName = name ? name->GetComponent<engine::Text>() : nullptr;
    slot->myClass = cls ? cls->GetComponent<engine::Text>() : nullptr;
    slot->HighLight = Child(o, 5);
    slot->PartyText = Child(o, 6);
}

int GuildMenu::MaxStaminaOf(int setNumber) const {
    const auto row = MemberRow(setNumber);
    return row ? row->maxStamina : 0;
}

int GuildMenu::MemberRowOrEmpty(int row, const char* what) const {
    // A negative row is the normal sign for nobody and passes without a warning. Only a row beyond
    // the table is logged: with 40 rows, 39 is returned and 40 becomes -1.
    if (row < 0) return -1;
    if (row < MemberRowCount()) return row;
    engine::Log::Warning(std::string("Guild hall: ") + what + " names guild member row " +
                         std::to_string(row) + ", which the table does not have; it counts as empty");
    return -1;
}

void GuildMenu::ShowLove(int setNumber) {
    const PlayerData* player = Record();
    if (player == nullptr) return;
    // This writes to the focus box whichever slot the member sits in, so code that redraws several
    // slots has to call it again for the focused member afterwards. An affection of 250 scales the
    // bar to 0.25; negative values show an empty bar.
    const int affection = Affection(*player, setNumber);
    if (engine::Image* bar = FocusLoveBar.get()) {
        const float share = std::clamp(static_cast<float>(affection) / 1000.0f, 0.0f, 1.0f);
        bar->transform().SetLocalScale({share, 1.0f, 1.0f});
    }
    SetText(FocusLoveText, LoveText(affection));
}

std::string GuildMenu::LoveText(int affection) {
    return Str(kLoveLabel) + " : " + std::to_string(std::clamp(affection, 0, 1000)) + " / 1000";
}

// The slot's portrait, name, class line, the focus box's affection and the skill names.
void GuildMenu::ShowMember(int myIndex, int setNumber) {
    GuildCharacter* slot = Slot(myIndex);
    const PlayerData* player = Record();
    const GameManager* gm = Manager();
    if (slot == nullptr || player == nullptr || gm == nullptr) return;
    const auto row = MemberRow(setNumber);
    const bool spousePicture = setNumber == kSpousePictureRow && player->EngagedNPC == kSpousePictureRow;
    SetPicture(slot->myImage,
               PictureOf(gm->NPCSpriteData, spousePicture ? kSpousePicture : (row ? row->Image : 0)));
    SetText(slot->myName, row ? row->Name() : std::string());
    SetText(slot->myClass,
            row ? row->Class() + " (Lv" + std::to_string(At(player->AllGuildLevel, setNumber, 1)) + ")" : "");
    ShowLove(setNumber);
    slot->Skill1Name = row ? row->Skill1Name() : std::string();
    slot->Skill2Name = row ? row->Skill2Name() : std::string();
}

void GuildMenu::SetGuildTitle() {
    if (const PlayerData* player = Record())
        SetText(guildTitle, GameManager::Str(kGuildTitleText, std::to_string(player->SumGuild)));
}

// ================================================================ texts

void GuildMenu::UpdateGuildTexts() {
    UpdateGuildHeroText(0);
    for (int s = 1; s < SlotCount(); ++s)
        UpdateGuildCharacterText(s);
}

void GuildMenu::UpdateGuildHeroText(int myIndex) {
    PlayerData* player = Record();
    GuildCharacter* slot = Slot(myIndex);
    if (!initialized || player == nullptr || slot == nullptr) return;
    const auto row = HeroRow(slot->setIndex);
    SetText(slot->myName, player->myName);
    SetText(slot->myClass, HeroClassLine(slot->setIndex));
    slot->Skill1Name = row ? row->Skill1Name() : std::string();
    slot->Skill2Name = row ? row->Skill2Name() : std::string();
    player->ResetExp(slot->setIndex);
    SetStatData(myIndex, slot->setIndex);
    if (slot->myName) SetText(FocusName, slot->myName->text());
    if (slot->myClass) SetText(FocusClass, slot->myClass->text());
}

void GuildMenu::UpdateGuildCharacterText(int myIndex) {
    const GuildCharacter* slot = Slot(myIndex);
    // A slot in the middle of a reveal is left out, because its name and picture would give the
    // member away too early. The reveal writes the texts itself when it ends.
    if (slot == nullptr || At(revealPending_, myIndex, false)) return;
    ShowMember(myIndex, slot->setIndex);
}

// ================================================================ stamina

void GuildMenu::SetStamina(bool needSave) {
    WakePartyBoxes();
    PlayerData* player = Record();
    GameManager* gm = Manager();
    if (player == nullptr) return;
    const int bars = std::min(static_cast<int>(GuildCharStaminaBar.size()), SlotCount());
    for (int i = 0; i < SlotCount(); ++i) {
        GuildCharacter& slot = GuildCharacters[static_cast<std::size_t>(i)];
        const int most = i == 0 ? kHeroStamina : MaxStaminaOf(slot.setIndex);
        if (i >= 1 && slot.Stamina > most) slot.Stamina = most;
        Put(player->GuildStamina, i, slot.Stamina);
        if (i >= bars) continue;
        if (engine::Image* bar = GuildCharStaminaBar[static_cast<std::size_t>(i)].get()) {
            const float share =
                i == 0 ? 1.0f
                : most > 0
                    ? std::clamp(static_cast<float>(slot.Stamina) / static_cast<float>(most), 0.0f, 1.0f)
                    : 0.0f;
            bar->transform().SetLocalScale({share, 1.0f, 1.0f});
        }
    }
    if (needSave && gm != nullptr) gm->MustSave = 1;
}

void GuildMenu::ConsumeStamina(int value) {
    for (std::size_t k = 1; k < Party.size() && k < 4; ++k) {
        const PartyUIBox* box = Party[k].get();
        if (box == nullptr) continue;
        GuildCharacter* slot = Slot(box->guildIndex);
        // Stops at 0, so 8 less 10 leaves 0. A dismissed box points to slot 0 and takes its share
        // from the hero, which the refill after the loop makes good.
        if (slot != nullptr && slot->Stamina > 0) slot->Stamina = std::max(slot->Stamina - value, 0);
    }
    if (GuildCharacter* hero = Slot(0)) hero->Stamina = kHeroStamina;
    SetStamina(true);
}

void GuildMenu::ConsumeStaminaOne(int num, int value) {
    GuildCharacter* slot = Slot(num);
    if (slot != nullptr && slot->Stamina > 0) slot->Stamina = std::max(slot->Stamina - value, 0);
    SetStamina(true);
}

void GuildMenu::RecoverStamina(int index) {
    // For slot 0 nothing is refilled, but the current values are still stored and a save is
    // requested.
    if (index >= 1) {
        if (GuildCharacter* slot = Slot(index)) slot->Stamina = MaxStaminaOf(slot->setIndex);
    }
    SetStamina(true);
}

void GuildMenu::RecoverGuildCharacters(int stamina) {
    for (int s = 1; s < SlotCount(); ++s) {
        GuildCharacter& slot = GuildCharacters[static_cast<std::size_t>(s)];
        // The sum is formed in a wider type so that a very large amount cannot overflow before it
        // is cut to the member's maximum. A member with 90 of 100 who gains 30 ends at 100.
        const long long gained = static_cast<long long>(slot.Stamina) + stamina;
        slot.Stamina = static_cast<int>(std::clamp<long long>(gained, 0, MaxStaminaOf(slot.setIndex)));
    }
    SetStamina(true);
}

}  // namespace game
