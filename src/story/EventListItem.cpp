/*
 * Binds a replay row to a story scene number: SetData looks up the scene's title through the game
 * manager's event scene, and Play hands the stored number back to the manager. SetData has to come
 * first, since Play ignores a press until NowEnabled is set.
 */
#include "story/EventListItem.h"

#include "data/EventScriptData.h"
#include "flow/GameManager.h"
#include "story/EventUI.h"
#include "widgets/UIcontrol.h"

namespace game {

void EventListItem::SetData(int num) {
    myNumber = num;
    // The delay follows the scene number, not the row's place in the list: scene 0 gets 0.1 and
    // scene 4 gets 0.3.
    if (UIcontrol* control = GetComponent<UIcontrol>())
        control->delay = 0.05f * static_cast<float>(num) + 0.1f;
    const GameManager* gm = GameManager::one.get();
    const EventUI* player = gm == nullptr ? nullptr : gm->myEventScene.get();
    const engine::Object* root = player == nullptr ? nullptr : player->ScriptRoot.get();
    const engine::Object* scene =
        root == nullptr || num < 0 ? nullptr : root->GetChild(static_cast<std::size_t>(num));
    const EventScriptData* script = scene == nullptr ? nullptr : scene->GetComponent<EventScriptData>();
    if (engine::Text* title = Title.get())
        title->SetText(script == nullptr ? std::string() : script->Title());
    if (engine::Image* button = myButton.get()) button->SetColor(engine::Color::White());
    if (engine::Image* back = myBack.get(); back != nullptr && !back->object().activeSelf())
        back->object().SetActive(true);
    NowEnabled = true;
}

void EventListItem::Play() {
    if (!NowEnabled) return;
    GameManager* gm = GameManager::one.get();
    if (gm == nullptr) return;
    gm->PlaySound(11);
    gm->PlayEvent(myNumber);
}

}  // namespace game
