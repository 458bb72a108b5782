#include "guild/GuildMenu.h"

#include <string>

#include "data/StringStore_Google.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {

void GuildMenu::Update() {
    if (!initialized) Initialize();
}

void GuildMenu::Initialize() {
    GameManager* gm = GameManager::one.get();
    const PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    if (guildTitle && StringStore_Google::one)
        guildTitle->SetText(StringStore_Google::one->SetStr(5, std::to_string(player->SumGuild)));
    gm->UpdatePlayerIssue();
    initialized = true;
}

// The guild subsystem fills these in; until then the hall has no roster to show.
void GuildMenu::UpdateGuildHeroText(int /*index*/) {}
void GuildMenu::SetMenuPanel(int /*num*/) {}
void GuildMenu::SetHero(int /*index*/) {}
void GuildMenu::SetFocusCharacter(int /*myIndex*/) {}
void GuildMenu::UpdateGuild() {}
void GuildMenu::UpdateGuildTexts() {}
void GuildMenu::SetStamina(bool /*needSave*/) {}
void GuildMenu::ConsumeStamina(int /*value*/) {}
void GuildMenu::SetRandomHero() {}

// The guild's draws after a won battle; the guild hall fills them in. Until then nothing is drawn.
bool GameManager::NewCharacter(int /*bonus*/) {
    NewCharaNum = 0;
    return false;
}
bool GameManager::NewNPC() {
    return false;
}

}  // namespace game
