#include "screens/AchievementMenu.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "progress/PlayerData.h"
#include "screens/AchievementItem.h"
#include "screens/ListRows.h"
#include "services/Services.h"

namespace game {

void AchievementMenu::GetAchievements(bool checkBefore) {
    if (LoadingIcon) LoadingIcon->SetActive(true);
    engine::Log::Debug("GetAchievements");
    // Loaded also starts out false, so the first load has to be requested with checkBefore false;
    // with true it would return here.
    if (checkBefore && !Loaded) {
        engine::Log::Debug("Loading On Going");
        return;
    }
    gotAchievements = gotAchievementDescs = Loaded = false;
    if (!services::Services::Installed()) return;
    // The answer may come after this menu is destroyed, so the callback holds a Ref and gives up
    // when it yields null.
    const engine::Ref<AchievementMenu> self(*this);
    services::Services::gameServices().LoadAchievementDescriptions(
        [self](const std::vector<services::AchievementDescription>& descriptions) {
            AchievementMenu* menu = self.get();
            if (menu == nullptr) return;
            // An empty list counts as a failed load; Loaded is set so that a later call with
            // checkBefore can try again.
            if (descriptions.empty()) {
                menu->Loaded = true;
                engine::Log::Debug("Failed to load achievement descriptions");
                return;
            }
            menu->myAchievementsDesc = descriptions;
            menu->gotAchievementDescs = true;
            menu->GetAchievements2nd();
        });
}

void AchievementMenu::GetAchievements2nd() {
    const std::size_t count = myAchievementsDesc ? myAchievementsDesc->size() : 0;
    myAchievements.assign(count, std::nullopt);
    if (!services::Services::Installed()) return;
    const engine::Ref<AchievementMenu> self(*this);
    services::Services::gameServices().LoadAchievements(
        [self](const std::vector<services::AchievementState>& states) {
            AchievementMenu* menu = self.get();
            if (menu == nullptr) return;
            if (states.empty()) {
                menu->Loaded = true;
                engine::Log::Debug("No achievements returned");
                return;
            }
            const std::size_t n = menu->myAchievementsDesc ? menu->myAchievementsDesc->size() : 0;
            // One slot for each description, in the same order. A description without a matching
            // state keeps nullopt, which SetItems shows as 0 percent and not completed.
            menu->myAchievements.assign(n, std::nullopt);
            for (std::size_t i = 0; i < n; ++i) {
                for (const services::AchievementState& s : states) {
                    if (s.id == (*menu->myAchievementsDesc)[i].id) {
                        menu->myAchievements[i] = s;
                        break;
                    }
                }
            }
            menu->gotAchievements = true;
            menu->SetItems();
        });
}

void AchievementMenu::SetItems() {
    Loaded = true;
    if (LoadingIcon) LoadingIcon->SetActive(false);
    engine::Log::Debug("SetItems");
    if (!myAchievementsDesc || myAchievements.size() != myAchievementsDesc->size() || !ListRoot) return;
    // The old rows leave the parent now so that the rows of this build are the only ones from here on.
    ClearRows(*ListRoot, OldRows::TakenOut);
    Items.assign(myAchievementsDesc->size(), engine::Ref<AchievementItem>());
    int k = 0;
    for (std::size_t i = 0; i < myAchievementsDesc->size(); ++i) {
        const services::AchievementDescription& d = (*myAchievementsDesc)[i];
        const std::optional<services::AchievementState>& s = myAchievements[i];
        if (!((s && s->completed) || !d.hidden)) continue;
        engine::Object* row = engine::Instantiate(RowTemplate, ListRoot.get());
        if (row == nullptr) continue;
        PlaceRow(*row, k, kRowStep);
        AchievementItem* item = row->GetComponent<AchievementItem>();
        Items[static_cast<std::size_t>(k)] = item;
        if (item != nullptr)
            item->SetData(k, d.id, d.title, s ? s->percentCompleted : 0.0, s ? s->completed : false);
        row->SetActive(true);
        ++k;
    }
    if (myContents) FitRows(*myContents, k, kRowStep);
}

void AchievementMenu::ResetAchievements() {
    engine::Log::Debug("ResetAchievements");
    if (!services::Services::Installed()) return;
    services::Services::gameServices().ResetAllAchievements([](bool success) {
        if (PlayerData* player = PlayerData::one.get()) player->ResetAchievements(success);
    });
}

}  // namespace game
