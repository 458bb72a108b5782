#include "engine/Object.h"

#include <mutex>
#include <new>
#include <vector>

#include "engine/Component.h"
#include "engine/Runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#define GUILDHALL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GUILDHALL_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef GUILDHALL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define GUILDHALL_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define GUILDHALL_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define GUILDHALL_POISON(at, size) ((void)(at), (void)(size))
#define GUILDHALL_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace engine {
namespace {

// Scenes make and free objects by the thousand. Objects come from slabs of their own size, so
// freeing one is a push on a list, and a scene's objects lie close together, which its teardown
// feels: the general allocator's bookkeeping on every free missed the caches in a large scene.
// Each thread keeps its own list of free places, threaded through the places themselves. The
// slabs last for the run; they are listed where a leak check finds them. Under the address
// sanitizer a free place is poisoned, so a use after free is still caught.
constexpr std::size_t kObjectsPerSlab = 256;

struct FreePlace {
    FreePlace* next;
};

thread_local FreePlace* freePlaces = nullptr;

void KeepSlab(void* slab) {
    static std::mutex* mutex = new std::mutex;
    static std::vector<void*>* slabs = new std::vector<void*>;  // never freed: objects may outlive statics
    std::lock_guard lock(*mutex);
    slabs->push_back(slab);
}

}  // namespace

void* Object::operator new(std::size_t size) {
    if (size != sizeof(Object)) return ::operator new(size);
    if (freePlaces == nullptr) {
        char* slab = static_cast<char*>(::operator new(kObjectsPerSlab * sizeof(Object)));
        KeepSlab(slab);
        // Handed out in address order.
        for (std::size_t i = kObjectsPerSlab; i-- > 0;) {
            auto* place = reinterpret_cast<FreePlace*>(slab + i * sizeof(Object));
            place->next = freePlaces;
            freePlaces = place;
        }
        GUILDHALL_POISON(slab, kObjectsPerSlab * sizeof(Object));
    }
    FreePlace* place = freePlaces;
    GUILDHALL_UNPOISON(place, sizeof(Object));
    freePlaces = place->next;
    return place;
}

void Object::operator delete(void* place, std::size_t size) {
    if (size != sizeof(Object)) {
        ::operator delete(place);
        return;
    }
    auto* free = static_cast<FreePlace*>(place);
    free->next = freePlaces;
    freePlaces = free;
    GUILDHALL_POISON(place, sizeof(Object));
}

Object::Object(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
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
    VisitTree(false, [&](const Object& o) {
        targets.emplace_back(const_cast<Object*>(&o));
        return true;
    });
    for (Ref<Object>& ref : targets) {
        if (Object* o = ref.get()) o->SendMessage(name);
    }
}

}  // namespace engine
