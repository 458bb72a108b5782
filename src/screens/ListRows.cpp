#include "screens/ListRows.h"

#include <vector>

#include "engine/Runtime.h"

namespace game {

void ClearRows(engine::Object& list, OldRows how) {
    if (how == OldRows::TakenOut) {
        const std::vector<engine::Transform*> old = list.transform().children();
        for (engine::Transform* child : old) {
            child->SetParent(nullptr);
            list.runtime().Destroy(&child->object());
        }
        return;
    }
    for (std::size_t i = list.childCount(); i > 0; --i) {
        engine::Object* row = list.GetChild(i - 1);
        row->SetActive(false);
        list.runtime().Destroy(row);
    }
}

void PlaceRow(engine::Object& row, int k, float step) {
    row.transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    row.transform().SetLocalPosition({0.0f, -step * static_cast<float>(k) - 100.0f, 0.0f});
}

void FitRows(engine::RectTransform& contents, int rows, float step) {
    contents.SetSizeDelta({contents.sizeDelta().x, step * static_cast<float>(rows) + 300.0f});
}

}  // namespace game
