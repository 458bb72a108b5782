#include "story/EventSceneMenu.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "flow/GameManager.h"
#include "progress/PlayerData.h"
#include "screens/ListRows.h"
#include "services/Services.h"

namespace game {
namespace {

constexpr float kRowStep = 140.0f;

}  // namespace

void EventSceneMenu::SetItems() {
    // Switched off, the old rows are out of the way of this build's rows at once.
    if (engine::Object* list = ListRoot.get()) ClearRows(*list, OldRows::SwitchedOff);
    const engine::Object* data = DataRoot.get();
    const std::size_t count = data == nullptr ? 0 : data->childCount();
    Scenes.assign(count, nullptr);
    const PlayerData* player = PlayerData::one.get();
    int k = 0;
    for (std::size_t n = 0; n < count; ++n) {
        // A scene past the end of the record's seen flags counts as not seen.
        const bool seen = player != nullptr && n < player->EventOpen.size() && player->EventOpen[n];
        if (!seen || !RowTemplate || !ListRoot) continue;
        engine::Object* row = object().runtime().Instantiate(RowTemplate, ListRoot.get());
        EventListItem* item = row == nullptr ? nullptr : row->GetComponent<EventListItem>();
        if (item == nullptr) {
            engine::Log::Once(engine::LogLevel::Error, "EventSceneMenu.row",
                              "The replay row template has no EventListItem");
            continue;
        }
        PlaceRow(*row, k, kRowStep);
        Scenes[n] = item;
        item->SetData(static_cast<int>(n));
        if (!row->activeSelf()) row->SetActive(true);
        ++k;
    }
    if (count > 0) {
        if (engine::RectTransform* contents = myContents.get()) FitRows(*contents, k, kRowStep);
    }
    const std::string version =
        services::Services::Installed() ? services::Services::device().Version() : std::string();
    if (engine::Text* label = VersionCode.get()) label->SetText(GameManager::Str(294, version));
    if (engine::Text* label = CScode.get())
        label->SetText("CS code: " + (player == nullptr ? std::string() : player->CScode));
}

void EventSceneMenu::CreditButton() {
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->PlaySound(4);
    gm->GameState = GS::Credit;
    gm->UpdateUIPanel();
    gm->PlayStaffRoll();
}

}  // namespace game
