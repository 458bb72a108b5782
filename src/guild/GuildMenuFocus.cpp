// The guild hall's focus box: the chosen member's stat sheet and skills.

#include "guild/GuildMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/CharacterSet.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TextUtil.h"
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

// Texts of the stat sheet.
constexpr int kAttackKindLabel = 257;
constexpr int kAttackKindFirst = 177;
constexpr int kRangeLabel = 258;
constexpr int kMeleeText = 259;
constexpr int kRangedText = 260;
// The stat sheet's labels, line by line: first column, second column.
constexpr int kStatLabels[6][2] = {{147, 148}, {149, 150}, {151, 152}, {153, 154}, {155, 156}, {157, 158}};

// A single-precision value with at most seven significant digits and no trailing zeros.
std::string Number(float v) {
    return engine::text::SevenDigits(v);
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

}  // namespace

// ================================================================ focus

void GuildMenu::SetFocusCharacter(int myIndex) {
    const GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) return;
    FocusIndex = myIndex;
    FocusSet = slot->setIndex;
    if (myState == eGuildState::GuildMain) {
        if (Hidden()) {
            // Drawn when the hall is shown again, after the roster if it was refreshed before.
            drawFocusOnShow_ = true;
            focusAfterGuild_ = true;
            return;
        }
        DrawFocus(myIndex);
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

void GuildMenu::DrawFocus(int myIndex) {
    const GuildCharacter* slot = Slot(myIndex);
    if (slot == nullptr) return;
    for (int s = 0; s < SlotCount(); ++s)
        SetCharacterHighlight(s, s == myIndex);
    // The box copies the slot: a member still being revealed shows its own picture and texts,
    // not the placeholder or a shuffled picture.
    SettleReveal(myIndex);
    if (slot->myImage) SetPicture(FocusImage, slot->myImage->picture());
    if (slot->myName) SetText(FocusName, slot->myName->text());
    if (slot->myClass) SetText(FocusClass, slot->myClass->text());
    SetStatData(myIndex, FocusSet);
    Show(CharacterInfoBox, true);
    Show(FocusMenuForHero, myIndex == 0);
    Show(FocusMenuForNPC, myIndex != 0);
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

}  // namespace game
