#pragma once

#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Text.h"

namespace game::screen_switch {

// Shown and hidden switch an object at once; a missing link is skipped.
inline void Show(engine::Object* o, bool on) {
    if (o != nullptr && o->activeSelf() != on) o->SetActive(on);
}
inline void Show(const engine::Ref<engine::Object>& o, bool on) {
    Show(o.get(), on);
}
// The object of a linked component.
template <class C>
void ShowObjectOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.get()) Show(&p->object(), on);
}
// Writes a linked text; a missing link is skipped.
inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

}  // namespace game::screen_switch
