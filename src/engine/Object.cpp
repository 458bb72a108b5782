#include "engine/Object.h"

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/Slabs.h"

namespace engine {

void* Object::operator new(std::size_t size) {
    return slabs::Take(size);
}

void Object::operator delete(void* place, std::size_t size) {
    slabs::Give(place, size);
}

Object::Object(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Runs before the members are destroyed, so the name, transform and components still exist at
    // this point.
    MarkDead();
}

void Object::SetActive(bool active) {
    runtime_->SetActive(*this, active);
}

void Object::Attach(std::unique_ptr<Component> component) {
    runtime_->AttachComponent(*this, std::move(component));
}

Object* Object::GetChild(std::size_t index) const {
    Transform* t = transform_.GetChild(index);
    return t == nullptr ? nullptr : &t->object();
}

Object* Object::parent() const {
    Transform* p = transform_.parent();
    return p == nullptr ? nullptr : &p->object();
}

Object* Object::Find(std::string_view childPath) const {
    Transform* t = transform_.Find(childPath);
    return t == nullptr ? nullptr : &t->object();
}

void Object::SendMessage(std::string_view name) {
    if (!activeInHierarchy_ || destroying_) return;
    // OnMessage may add or remove components, which would invalidate a loop over components_
    // itself. Each Ref is checked again just before its call.
    std::vector<Ref<Component>> targets;
    targets.reserve(components_.size());
    for (const auto& c : components_)
        targets.emplace_back(c.get());
    for (Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (c != nullptr && !c->destroying_ && c->awoken_) c->OnMessage(name);
    }
}

void Object::BroadcastMessage(std::string_view name) {
    std::vector<Ref<Object>> targets;
    // Targets are gathered before any handler runs; SendMessage then rechecks each one, so an
    // object that has become inactive by its turn is skipped.
    VisitTree(false, [&](const Object& o) {
        targets.emplace_back(const_cast<Object*>(&o));
        return true;
    });
    for (Ref<Object>& ref : targets) {
        if (Object* o = ref.get()) o->SendMessage(name);
    }
}

}  // namespace engine
