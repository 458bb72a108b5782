/*
 * Swaps the battle background under the fighters' root. The root is moved off the old background
 * before that one is destroyed, so it does not go down with it, and is then hung on the new one.
 * SetBack removes the previous background itself; DeleteBack leaves none.
 */
#include "battle/ChangeBattleBack.h"

#include "engine/Runtime.h"

namespace game {

void ChangeBattleBack::SetBack(int index) {
    engine::Object* root = CharacterRoot.get();
    if (root != nullptr) {
        root->transform().SetParent(&transform(), true);
        root->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
        root->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (engine::Object* old = myBack.get()) object().runtime().Destroy(old);
    myBack = nullptr;
    const int count = static_cast<int>(BackSet.size());
    if (count == 0) return;
    // Index n maps to entry n + 1. In a list of four, index 2 takes entry 3, while index 3 gives 4
    // and falls back to entry 1.
    int k = index + 1;
    if (k < 0 || k >= count) k = count > 1 ? 1 : 0;
    engine::Object* back = object().runtime().Instantiate(BackSet[static_cast<std::size_t>(k)], &object());
    if (back == nullptr) return;
    myBack = back;
    if (root != nullptr) {
        const BattleAnchor* anchor = back->GetComponent<BattleAnchor>();
        engine::Object* point = anchor == nullptr ? nullptr : anchor->Achor.get();
        root->transform().SetParent(point != nullptr ? &point->transform() : &back->transform(), true);
        root->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    back->SetActive(true);
}

void ChangeBattleBack::DeleteBack() {
    if (engine::Object* root = CharacterRoot.get()) root->transform().SetParent(&transform(), true);
    if (engine::Object* old = myBack.get()) object().runtime().Destroy(old);
    myBack = nullptr;
}

}  // namespace game
