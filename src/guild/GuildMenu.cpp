#include "guild/GuildMenu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/AchieveName.h"
#include "data/CharacterSet.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/PictureSource.h"
#include "flow/GameManager.h"
#include "flow/ScreenSwitch.h"
#include "progress/PlayerData.h"
#include "screens/SkillInfoPopup.h"
#include "widgets/PanelControl.h"
#include "widgets/UIcontrol.h"

namespace game {
namespace {

using screen_switch::Show;
using screen_switch::ShowObjectOf;

constexpr double kRosterMinutes = 15.0;
constexpr int kHeroStamina = 100;
constexpr int kMaxRedraws = 101;
constexpr int kMaxHeroRedraws = 500;
constexpr int kLastHeroClass = 35;
constexpr int kSpousePictureRow = 11;
constexpr int kSpousePicture = 34;
constexpr int kProposeAffection = 1000;
constexpr float kRevealShuffle = 0.2f;
constexpr engine::Color kRefreshDisabled{1.0f, 1.0f, 1.0f, 0.4f};

// Texts of the hall.
constexpr int kGuildTitleText = 5;
constexpr int kReloadTitle = 143;
constexpr int kReloadText1 = 144;
constexpr int kReloadText2 = 145;
constexpr int kLoveLabel = 146;
constexpr int kAttackKindLabel = 257;
constexpr int kAttackKindFirst = 177;
constexpr int kRangeLabel = 258;
constexpr int kMeleeText = 259;
constexpr int kRangedText = 260;
constexpr int kPartyNoticeTitle = 276;
constexpr int kPartyNoticeText = 277;
// The stat sheet's labels, line by line: first column, second column.
constexpr int kStatLabels[6][2] = {{147, 148}, {149, 150}, {151, 152}, {153, 154}, {155, 156}, {157, 158}};

std::string Str(int id) {
    return GameManager::Str(id);
}

PlayerData* Record() {
    return PlayerData::one.get();
}

GameManager* Manager() {
    return GameManager::one.get();
}

using screen_switch::SetText;

void SetPicture(const engine::Ref<engine::Image>& image, engine::PictureRef picture) {
    if (engine::Image* i = image.get()) i->SetPicture(std::move(picture));
}

engine::PictureRef PictureOf(const engine::Ref<SpriteSet>& sprites, int n) {
    const SpriteSet* set = sprites.get();
    if (set == nullptr) return engine::GetPicture("");
    return engine::GetPicture(set->Image(n));
}

std::shared_ptr<const CharacterSet> HeroRow(int row) {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->Row(row) : nullptr;
}

std::shared_ptr<const CharacterSet> MemberRow(int row) {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->NPCCharaData ? gm->NPCCharaData->Row(row) : nullptr;
}

int MemberRowCount() {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->NPCCharaData ? gm->NPCCharaData->CharacterDataTotal() : 0;
}

int HeroRowCount() {
    const GameManager* gm = Manager();
    return gm != nullptr && gm->HeroCharaData ? gm->HeroCharaData->CharacterDataTotal() : 0;
}

template <class T>
T At(const std::vector<T>& list, int i, T fallback) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)] : fallback;
}

template <class T>
void Put(std::vector<T>& list, int i, T value) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size()) list[static_cast<std::size_t>(i)] = value;
}

int Affection(const PlayerData& player, int row) {
    return At(player.AllGuildFaction, row, 0);
}

bool Joined(const PlayerData& player, int row) {
    return At(player.AllGuildJoin, row, 0) != 0;
}

// A single-precision value with at most seven significant digits and no trailing zeros.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return text;
}

int IntegerPart(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::clamp(std::trunc(v), -2.0e9f, 2.0e9f));
}

// 10 / seconds, truncated; a delay of 0 (a broken row) shows 0 rather than dividing by it.
int PerTen(float seconds) {
    return seconds > 0.0f ? IntegerPart(10.0f / seconds) : 0;
}

// The attack kind's word: physical, magic, true damage; the mixed kind names both of its parts,
// since the text after the three words is a skill description.
std::string AttackKindText(int kind) {
    constexpr int kMixed = 3;
    if (kind == kMixed) return Str(kAttackKindFirst) + " / " + Str(kAttackKindFirst + 1);
    if (kind < 0 || kind >= CharacterSet::kAttackTypeCount) kind = 0;
    return Str(kAttackKindFirst + kind);
}

std::string Line(int label, const std::string& value) {
    return Str(label) + " : " + value;
}

engine::Object* Child(engine::Object* slot, std::size_t i) {
    return slot == nullptr ? nullptr : slot->GetChild(i);
}

}  // namespace

// ================================================================ creation and first frame

void GuildMenu::Awake() {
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
    if (!initialized) {
        Initialize();
        return;
    }
    const PlayerData* player = Record();
    if (player == nullptr) return;
    const bool propose = FocusIndex >= 1 && Affection(*player, FocusSet) >= kProposeAffection;
    if (engine::Image* proposeIcon = Icon_Propose.get();
        proposeIcon != nullptr && proposeIcon->enabled() != propose)
        proposeIcon->SetEnabled(propose);
    if (engine::Image* gift = Icon_Gift.get(); gift != nullptr && gift->enabled() == propose)
        gift->SetEnabled(!propose);
}

void GuildMenu::OnDisable() {
    // A reveal cut off by hiding the hall settles at once, so no slot keeps the placeholder.
    for (std::size_t s = 0; s < revealPending_.size() && s < GuildCharacters.size(); ++s) {
        if (!revealPending_[s]) continue;
        revealPending_[s] = false;
        ShowMember(static_cast<int>(s), GuildCharacters[s].setIndex);
    }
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
    return slot == nullptr ? 0 : slot->Stamina;
}

void GuildMenu::BindSlot(int myIndex) {
    GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr || !CharacterFolder) return;
    engine::Object* o = CharacterFolder->GetChild(static_cast<std::size_t>(myIndex));
    engine::Object* portrait = Child(o, 0);
    engine::Object* name = Child(o, 1);
    engine::Object* cls = Child(o, 2);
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
    if (row < 0) return -1;
    if (row < MemberRowCount()) return row;
    engine::Log::Warning(std::string("Guild hall: ") + what + " names guild member row " +
                         std::to_string(row) + ", which the table does not have; it counts as empty");
    return -1;
}

void GuildMenu::ShowLove(int setNumber) {
    const PlayerData* player = Record();
    if (player == nullptr) return;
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
}

engine::Routine GuildMenu::DelaySetGuildCharacter(int myIndex, int setNumber, int Stamina, float Delay) {
    GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) co_return;
    BindSlot(myIndex);
    slot->index = myIndex;
    slot->setIndex = setNumber;
    slot->Stamina = Stamina;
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
    while (t < kRevealShuffle) {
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
    SetGuildHero(0, player->Class);
    gm->UpdatePlayerIssue();
    for (int s = 1; s < SlotCount(); ++s) {
        const GuildCharacter& slot = GuildCharacters[static_cast<std::size_t>(s)];
        SetGuildCharacter(s, slot.setIndex, slot.Stamina, 0.0f);
    }
    if (FocusIndex >= 1) ShowLove(FocusSet);
    SetGuildTitle();
    player->SaveGuildBox(-1);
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

void GuildMenu::SetGuildHero(int myIndex, int setNumber) {
    PlayerData* player = Record();
    GameManager* gm = Manager();
    GuildCharacter* slot = Slot(myIndex);
    if (player == nullptr || gm == nullptr || slot == nullptr) return;
    if (setNumber < 0 || setNumber >= std::max(HeroRowCount(), 1)) {
        engine::Log::Warning("Guild hall: hero class " + std::to_string(setNumber) +
                             " is not in the table; class 0 is shown");
        setNumber = 0;
    }
    player->Level = At(player->ClassLevel, setNumber, player->Level);
    BindSlot(myIndex);
    slot->index = myIndex;
    slot->setIndex = setNumber;
    const auto row = HeroRow(setNumber);
    SetPicture(slot->myImage, PictureOf(gm->HeroSpriteData, row ? row->Image : 0));
    SetText(slot->myName, player->myName);
    SetText(slot->myClass, HeroClassLine(setNumber));
    slot->Skill1Name = row ? row->Skill1Name() : std::string();
    slot->Skill2Name = row ? row->Skill2Name() : std::string();
    slot->Stamina = kHeroStamina;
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
    if (slot == nullptr || At(revealPending_, myIndex, false)) return;
    ShowMember(myIndex, slot->setIndex);
}

// ================================================================ stamina

void GuildMenu::SetStamina(bool needSave) {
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
    if (index >= 1) {
        if (GuildCharacter* slot = Slot(index)) slot->Stamina = MaxStaminaOf(slot->setIndex);
    }
    SetStamina(true);
}

void GuildMenu::RecoverGuildCharacters(int stamina) {
    for (int s = 1; s < SlotCount(); ++s) {
        GuildCharacter& slot = GuildCharacters[static_cast<std::size_t>(s)];
        const long long gained = static_cast<long long>(slot.Stamina) + stamina;
        slot.Stamina = static_cast<int>(std::clamp<long long>(gained, 0, MaxStaminaOf(slot.setIndex)));
    }
    SetStamina(true);
}

// ================================================================ focus

void GuildMenu::SetFocusCharacter(int myIndex) {
    const GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) return;
    FocusIndex = myIndex;
    FocusSet = slot->setIndex;
    if (myState == eGuildState::GuildMain) {
        for (int s = 0; s < SlotCount(); ++s)
            SetCharacterHighlight(s, s == myIndex);
        if (slot->myImage) SetPicture(FocusImage, slot->myImage->picture());
        if (slot->myName) SetText(FocusName, slot->myName->text());
        if (slot->myClass) SetText(FocusClass, slot->myClass->text());
        SetStatData(myIndex, FocusSet);
        Show(CharacterInfoBox, true);
        Show(FocusMenuForHero, myIndex == 0);
        Show(FocusMenuForNPC, myIndex != 0);
        return;
    }
    if (myState != eGuildState::PartyMain) return;
    // The hero and an exhausted member go into no box: the waiting boxes stop waiting.
    if (myIndex == 0 || slot->Stamina <= 0) {
        SetPartyButtonReadyToSelect(false);
        return;
    }
    if (!At(isSelectable, myIndex, true)) {
        DismissParty(getPartyIndex(myIndex));
        return;
    }
    int assigned = 0;
    for (const auto& box : Party)
        if (box && box->isAssigned) ++assigned;
    if (assigned <= 3) SetPartyButtonReadyToSelect(true);
}

std::string GuildMenu::StatColumn1(const CharacterSet& row, int L) {
    const float b = 1.0f + static_cast<float>(L - 1) * 0.005f;
    const float a = 1.0f + static_cast<float>(L - 1) * 0.01f;
    const std::string lines[7] = {
        Line(kAttackKindLabel, AttackKindText(row.AttackType)),
        Line(kStatLabels[0][0], std::to_string(row.BaseHP + L * row.GrowHP)),
        Line(kStatLabels[1][0], Number(b * static_cast<float>(IntegerPart(row.AttackPower)))),
        Line(kStatLabels[2][0], std::to_string(PerTen(row.WaitDelay))),
        Line(kStatLabels[3][0], std::to_string(PerTen(row.AttackDelay))),
        Line(kStatLabels[4][0], Number(row.CriticalRate) + "%"),
        Line(kStatLabels[5][0], Number(a * row.AttackDef)),
    };
    std::string text = lines[0];
    for (int i = 1; i < 7; ++i)
        text += "\r\n" + lines[i];
    return text;
}

std::string GuildMenu::StatColumn2(const CharacterSet& row, int L) {
    const float b = 1.0f + static_cast<float>(L - 1) * 0.005f;
    const float a = 1.0f + static_cast<float>(L - 1) * 0.01f;
    const std::string lines[7] = {
        Line(kRangeLabel, Str(row.Projectile == 0 ? kMeleeText : kRangedText)),
        Line(kStatLabels[0][1], Number(std::min(a, 2.0f) * static_cast<float>(row.maxMP))),
        Line(kStatLabels[1][1], Number(b * static_cast<float>(IntegerPart(row.MagicPower)))),
        Line(kStatLabels[2][1], Number(row.MoveSpeed)),
        Line(kStatLabels[3][1], Number(row.ComboRate) + "%"),
        Line(kStatLabels[4][1], Number(row.CriticalMultuplier * 100.0f) + "%"),
        Line(kStatLabels[5][1], Number(a * row.MagicDef)),
    };
    std::string text = lines[0];
    for (int i = 1; i < 7; ++i)
        text += "\r\n" + lines[i];
    return text;
}

void GuildMenu::SetStatData(int myIndex, int setNumber) {
    const PlayerData* player = Record();
    GameManager* gm = Manager();
    const GuildCharacter* slot = Slot(myIndex);
    if (player == nullptr || gm == nullptr || slot == nullptr) return;
    const bool member = myIndex >= 1;
    const auto row = member ? MemberRow(setNumber) : HeroRow(setNumber);
    if (!row) return;
    const int L = member ? At(player->AllGuildLevel, setNumber, 1) : player->Level;
    SetText(GuildDescription, row->Description());
    SetText(FocusData1, StatColumn1(*row, L));
    SetText(FocusData2, StatColumn2(*row, L));
    SetText(FocusSkill1, slot->Skill1Name);
    SetText(FocusSkill2, slot->Skill2Name);
    SetText(FocusSkill1Desc, gm->getSkillDesc(L, row->Skill1, row->Skill1Target, row->Skill1PType,
                                              row->Skill1Param, row->Skill1Param2));
    SetText(FocusSkill2Desc, gm->getSkillDesc(L, row->Skill2, row->Skill2Target, row->Skill2PType,
                                              row->Skill2Param, row->Skill2Param2));
    if (member) ShowLove(setNumber);
}

void GuildMenu::OpenSkillPopup(int num) {
    const GameManager* gm = Manager();
    if (gm == nullptr) return;
    if (SkillInfoPopup* popup = gm->SkillPopup.get()) popup->SetData(FocusIndex == 0, false, FocusSet, num);
}

void GuildMenu::SetCharacterHighlight(int index, bool OnOff) {
    if (const GuildCharacter* slot = Slot(index)) Show(slot->HighLight, OnOff);
}

void GuildMenu::SetCharacterParty(int index, bool OnOff) {
    if (const GuildCharacter* slot = Slot(index)) Show(slot->PartyText, OnOff);
}

// ================================================================ party

void GuildMenu::SetMenuPanel(int num) {
    const auto fade = [](const engine::Ref<engine::Object>& panel, bool in) {
        engine::Object* o = panel.get();
        if (o == nullptr) return;
        if (PanelControl* control = o->GetComponent<PanelControl>())
            control->Fade(in);
        else
            Show(o, in);
    };
    switch (num) {
        case 0:
            fade(PartyBox, false);
            fade(MainMenu, true);
            myState = eGuildState::GuildMain;
            if (initialized) {
                SetFocusCharacter(0);
                UpdateHightLight();
            }
            break;
        case 1: {
            fade(PartyBox, true);
            fade(MainMenu, false);
            PlayerData* player = Record();
            GameManager* gm = Manager();
            const int reached = player ? At(player->StageLimit, 0, 0) : 0;
            struct Extra {
                int box;
                int stage;
                bool PlayerData::*open;
                int notice;
                const char* count;
            };
            const Extra extras[] = {{3, 14, &PlayerData::Party_4_Open, 1, "4"},
                                    {2, 5, &PlayerData::Party_3_Open, 0, "3"}};
            for (const Extra& e : extras) {
                if (static_cast<std::size_t>(e.box) >= Party.size() ||
                    !Party[static_cast<std::size_t>(e.box)])
                    continue;
                PartyUIBox& box = *Party[static_cast<std::size_t>(e.box)];
                const bool shown = reached >= e.stage;
                Show(&box.object(), shown);
                if (!shown || player == nullptr || player->*e.open) continue;
                player->SavePartyMaxNoticed(e.notice);
                if (gm != nullptr && gm->myMessage)
                    gm->myMessage->SetMessage(Str(kPartyNoticeTitle),
                                              GameManager::Str(kPartyNoticeText, e.count), -1, 0, nullptr);
                if (UIcontrol* control = box.object().GetComponentInChildren<UIcontrol>())
                    control->Fade(true);
            }
            SetPartyCharacter(0, 0, 0);
            myState = eGuildState::PartyMain;
            UpdateHightLight();
            UpdatePartyCharacter();
            break;
        }
        case 2:
            fade(PartyBox, false);
            fade(MainMenu, false);
            break;
        default:
            break;
    }
}

void GuildMenu::SetPartyCharacter(int partyIndex, int guildIndex, int /*orderIndex*/) {
    if (partyIndex < 0 || partyIndex >= static_cast<int>(Party.size())) return;
    PartyUIBox* box = Party[static_cast<std::size_t>(partyIndex)].get();
    const GuildCharacter* slot = Slot(guildIndex);
    if (box == nullptr || slot == nullptr) return;
    // Boxes 1 to 3 hold members: never the guild master, never a member without stamina.
    if (partyIndex >= 1 && (guildIndex == 0 || slot->Stamina <= 0)) {
        engine::Log::Info("Guild hall: roster slot " + std::to_string(guildIndex) +
                          " cannot go into party box " + std::to_string(partyIndex));
        SetPartyButtonReadyToSelect(false);
        return;
    }
    if (slot->myName) SetText(box->NameLabel, slot->myName->text());
    if (slot->myClass) SetText(box->ClassLabel, slot->myClass->text());
    if (slot->myImage) SetPicture(box->IconImage, slot->myImage->picture());
    Show(box->DismissButton, partyIndex != 0);
    Show(box->DragMessage, true);
    Show(box->HelpMessage, false);
    Show(box->SelectMessage, false);
    box->guildIndex = guildIndex;
    box->dataIndex = slot->setIndex;
    box->isAssigned = true;
    UpdateHightLight();
    SetPartyButtonReadyToSelect(false);
}

void GuildMenu::DismissParty(int partyIndex) {
    if (partyIndex < 1 || partyIndex >= static_cast<int>(Party.size())) return;
    PartyUIBox* box = Party[static_cast<std::size_t>(partyIndex)].get();
    if (box == nullptr) return;
    SetText(box->NameLabel, "");
    SetText(box->ClassLabel, "");
    SetPicture(box->IconImage, box->myIcon);
    Show(box->DragMessage, false);
    Show(box->HelpMessage, true);
    Show(box->SelectMessage, false);
    box->guildIndex = 0;
    box->dataIndex = -1;
    box->isAssigned = false;
    Show(box->DismissButton, false);
    UpdateHightLight();
    SetPartyButtonReadyToSelect(false);
}

void GuildMenu::UpdateHightLight() {
    for (int s = 0; s < SlotCount(); ++s) {
        SetCharacterHighlight(s, s == FocusIndex);
        SetCharacterParty(s, false);
        isSelectable[static_cast<std::size_t>(s)] = true;
    }
    for (const auto& ref : Party) {
        const PartyUIBox* box = ref.get();
        if (box == nullptr || !box->isAssigned || box->guildIndex < 0 || box->guildIndex >= SlotCount())
            continue;
        isSelectable[static_cast<std::size_t>(box->guildIndex)] = false;
        if (myState == eGuildState::PartyMain) SetCharacterHighlight(box->guildIndex, true);
        SetCharacterParty(box->guildIndex, true);
    }
}

void GuildMenu::UpdatePartyCharacter() {
    for (const auto& ref : Party) {
        PartyUIBox* box = ref.get();
        const GuildCharacter* slot = box ? Slot(box->guildIndex) : nullptr;
        if (slot == nullptr || !box->isAssigned) continue;
        if (slot->myName) SetText(box->NameLabel, slot->myName->text());
        if (slot->myClass) SetText(box->ClassLabel, slot->myClass->text());
    }
}

void GuildMenu::SetPartyButtonReadyToSelect(bool OnOff) {
    for (std::size_t k = 1; k < Party.size() && k < 4; ++k)
        if (Party[k]) Party[k]->ReadyToSelection(OnOff);
}

int GuildMenu::getPartyIndex(int guildIndex) const {
    for (std::size_t k = 0; k < Party.size() && k < 4; ++k)
        if (Party[k] && Party[k]->guildIndex == guildIndex) return static_cast<int>(k);
    return -1;
}

int GuildMenu::GetIndexFromOrder(int index) const {
    for (std::size_t k = 0; k < Party.size() && k < 4; ++k)
        if (Party[k] && Party[k]->orderIndex == index) return static_cast<int>(k);
    return -1;
}

}  // namespace game
