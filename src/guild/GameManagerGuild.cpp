/*
 * Ends the bond between the player and a guild member, either at the player's request or unasked.
 * Divorce only asks; DivorceOK does the work after the answer and looks up the focused member
 * afresh. Kicked asks nothing and acts on the current spouse, whoever is in focus.
 */
#include <string>

#include "flow/GameManager.h"
#include "guild/GuildOps.h"
#include "progress/PlayerData.h"

namespace game {

void GameManager::Divorce() {
    const GuildMenu* hall = myGuildMenu.get();
    if (hall == nullptr || hall->FocusIndex < 1) return;
    PlaySound(27);
    const std::string name = guild_ops::MemberName(*this, hall->FocusSet);
    guild_ops::Ask(*this, Str(102), Str(103, name) + "\r\n" + Str(104), &GameManager::DivorceOK);
}

void GameManager::DivorceOK() {
    PlayerData* p = PlayerData::one.get();
    GuildMenu* hall = myGuildMenu.get();
    if (p == nullptr || hall == nullptr || hall->FocusIndex < 1) return;
    const int row = hall->FocusSet;
    int* a = guild_ops::Affection(*p, row);
    if (a == nullptr) return;
    const std::string name = guild_ops::MemberName(*this, row);
    if (row == p->EngagedNPC) {
        p->EngagedNPC = -1;
        *a = 0;
        guild_ops::Notice(*this, Str(102), Str(105, name) + "\r\n" + Str(106, name));
        hall->ReloadGuildCharacters(false);
        p->SetAchieveMent(achievementEndOfLove);
        p->SavePlayer();
        p->SaveGuildBox(row);
        return;
    }
    // For a member who is not the spouse, positive affection drops to 0 and a negative value
    // stays: 300 becomes 0, -50 remains.
    if (*a >= 1) *a = 0;
    guild_ops::Notice(*this, Str(102), Str(107, name));
    hall->UpdateGuild();
    hall->SetFocusCharacter(hall->FocusIndex);
    p->SaveGuildBox(row);
}

void GameManager::Kicked() {
    PlayerData* p = PlayerData::one.get();
    if (p == nullptr || p->EngagedNPC < 0) return;
    // Kept in a local because EngagedNPC is cleared before the record is saved and the event is
    // sent.
    const int row = p->EngagedNPC;
    if (int* a = guild_ops::Affection(*p, row)) *a = -100;
    guild_ops::Notice(*this, Str(102), Str(101, guild_ops::MemberName(*this, row)));
    p->EngagedNPC = -1;
    if (GuildMenu* hall = myGuildMenu.get()) hall->ReloadGuildCharacters(false);
    p->SavePlayer();
    // The former spouse has left the roster: its -100 is stored with its record.
    p->SaveNPC(row);
    p->SetAchieveMent(achievementEndOfLove);
    PlaySound(27);
    guild_ops::SendEvent("Kicked", guild_ops::PartnerValues(*p, row));
}

}  // namespace game
