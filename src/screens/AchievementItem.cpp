/*
 * Binds one list row to an achievement's progress and pays out its gold. SetData finds the
 * platform identifier in the achievement table and leaves the row unearned, claimable or already
 * claimed. GetPrize works from the index, reward and enabled flag that SetData stored, so a row
 * pays nothing until SetData has matched a completed achievement to a table row.
 */
#include "screens/AchievementItem.h"

#include <algorithm>
#include <cstdio>

#include "data/AchievementData.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"

namespace game {

std::string AchievementItem::PercentText(double progress) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", progress);
    return std::string(text) + "%";
}

void AchievementItem::SetData(int num, const std::string& Code, const std::string& ACname, double Progress,
                              bool Achieved) {
    myIndex = -1;
    if (const AchievementData* table = AchievementData::one.get()) {
        for (int r = 0; r < table->AchievementDataTotal(); ++r) {
            const auto row = table->Row(r);
            if (row && row->Code == Code) {
                myIndex = r;
                myReward = row->Gold;
                break;
            }
        }
    }
    myNumber = num;
    if (Title) Title->SetText(ACname);
    // Progress is a percentage: 45.5 scales the gauge to 0.455 and blends its colour by the same
    // fraction.
    const float p = static_cast<float>(Progress / 100.0);
    if (myGuage) {
        myGuage->transform().SetLocalScale({p, 1.0f, 1.0f});
        const float t = std::clamp(p, 0.0f, 1.0f);
        myGuage->SetColor(engine::Color::Lerp(Empty, Full, t));
    }
    if (myBack) myBack->object().SetActive(true);
    if (myIndex == -1 || !Achieved) {
        if (Prize) Prize->SetText({});
        if (myButton) myButton->SetActive(false);
        if (Percent) {
            Percent->object().SetActive(true);
            Percent->SetText(PercentText(Progress));
        }
        NowEnabled = false;
        return;
    }
    if (Prize) Prize->SetText(GameManager::Str(378));
    // Set even though a claimable row hides it: GetPrize only reactivates Percent and relies on
    // this text being in place.
    if (Percent) Percent->SetText(GameManager::Str(379));
    const PlayerData* player = PlayerData::one.get();
    const bool taken = player != nullptr && myIndex < static_cast<int>(player->Rewarded.size()) &&
                       player->Rewarded[static_cast<std::size_t>(myIndex)];
    if (taken) {
        if (Percent) Percent->object().SetActive(true);
        if (myButton) myButton->SetActive(false);
    } else {
        if (Percent) Percent->object().SetActive(false);
        if (Prize) Prize->SetText(GameManager::Str(378, std::to_string(myReward)));
        if (myButton) myButton->SetActive(true);
        const GameManager* gm = GameManager::one.get();
        // The alarm is raised only while the game is in a state other than Achievement.
        if (gm != nullptr && gm->GameState != GS::Achievement && gm->AchievementAlarm)
            gm->AchievementAlarm->SetActive(true);
    }
    NowEnabled = true;
}

void AchievementItem::GetPrize() {
    if (!NowEnabled || myIndex == -1) return;
    GameManager* gm = GameManager::one.get();
    PlayerData* player = PlayerData::one.get();
    if (gm == nullptr || player == nullptr) return;
    gm->PlaySound(22);
    if (myIndex >= static_cast<int>(player->Rewarded.size()) ||
        player->Rewarded[static_cast<std::size_t>(myIndex)])
        return;
    // The flag is set before the gold is granted, so a second press stops at the check above and
    // cannot pay twice.
    player->Rewarded[static_cast<std::size_t>(myIndex)] = true;
    player->SaveAchievementReward();
    player->GetGold(myReward);
    if (Percent) Percent->object().SetActive(true);
    if (myButton) myButton->SetActive(false);
    gm->PlaySound(34);
}

}  // namespace game
