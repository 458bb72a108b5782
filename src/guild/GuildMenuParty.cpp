// The guild hall's party: the menu panels and the four party places.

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

constexpr int kPartyNoticeTitle = 276;
constexpr int kPartyNoticeText = 277;

}  // namespace

// ================================================================ party

bool GuildMenu::PartyPanelShown() const {
    const engine::Object* panel = PartyBox.get();
    if (panel == nullptr) return false;
    if (const PanelControl* control = panel->GetComponent<PanelControl>()) return control->isOn;
    return panel->activeInHierarchy();
}

void GuildMenu::WakePartyBoxes() {
    for (const auto& ref : Party)
        if (PartyUIBox* box = ref.get()) box->Wake();
}

void GuildMenu::SetMenuPanel(int num) {
    WakePartyBoxes();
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
    box->Wake();
    // Boxes 1 to 3 hold members: never the guild master, never a member without stamina.
    if (partyIndex >= 1 && (guildIndex == 0 || slot->Stamina <= 0)) {
        engine::Log::Info("Guild hall: roster slot " + std::to_string(guildIndex) +
                          " cannot go into party box " + std::to_string(partyIndex));
        SetPartyButtonReadyToSelect(false);
        return;
    }
    // The box copies the slot's portrait: a member still being revealed shows its own picture first,
    // not the placeholder or a shuffled one.
    SettleReveal(guildIndex);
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
    box->Wake();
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
