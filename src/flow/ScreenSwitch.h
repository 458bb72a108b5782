#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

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

}  // namespace game::screen_switch
