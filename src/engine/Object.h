#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Ref.h"
#include "engine/Slabs.h"
#include "engine/Transform.h"

namespace engine {

class Component;
class Runtime;
enum class ComponentKind : std::uint8_t;

// A component type that carries its own kind (see ComponentKind).
template <class T>
concept KindTagged = std::is_final_v<T> && requires {
    T::kKind;
};

// A thing in a scene: a name, an active flag, a Transform and components.
class Object : public Lifetime {
public:
    Object(Runtime& runtime, std::string name);
    // Objects come from slabs (engine/Slabs.h).
    static void* operator new(std::size_t size);
    static void operator delete(void* place, std::size_t size);
    ~Object() override;

    Runtime& runtime() const { return *runtime_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Components of objects that become active in the hierarchy get OnEnable (and Awake the first
    // time), those that stop being active get OnDisable and lose their routines.
    void SetActive(bool active);

    // True from the call of Destroy on; the object is removed at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    bool persistent() const { return persistent_; }
    int sceneIndex() const { return sceneIndex_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = As<T>(*c); t != nullptr && !IsComponentDestroying(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* t = As<T>(*c); t != nullptr && !IsComponentDestroying(*c)) out.push_back(t);
        }
        return out;
    }
    // This object and its descendants, depth first. Inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const Object& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const Object& o) {
            for (T* t : o.GetComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
            if (T* c = t->object().GetComponent<T>()) return c;
        }
        return nullptr;
    }
    using ComponentList =
        std::vector<std::unique_ptr<Component>, slabs::Allocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

    // Child objects by index and name; null when missing.
    Object* GetChild(std::size_t index) const;
    std::size_t childCount() const { return transform_.childCount(); }
    Object* parent() const;
    Object* Find(std::string_view childPath) const;

    // OnMessage(name) on this object's components, when the object is active in the hierarchy.
    void SendMessage(std::string_view name);
    // OnMessage(name) on the components of this object and every active object below it.
    void BroadcastMessage(std::string_view name);

private:
    friend class Runtime;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    // Templates so that they inline where Component is complete.
    template <class C>
    static bool IsComponentDestroying(const C& c) {
        return c.destroying_;
    }
    // The component as a T, or null; by its kind where T has one of its own.
    template <class T, class C>
    static T* As(C& c) {
        if constexpr (KindTagged<T>) {
            return c.kind_ == T::kKind ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);
        }
    }
    // Visits this object and its descendants depth first while `fn` returns true.
    template <class Fn>
    bool VisitTree(bool includeInactive, Fn&& fn) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (destroying_) return true;
        if (!fn(*this)) return false;
        for (Transform* child : transform_.children()) {
            if (!child->object().VisitTree(includeInactive, fn)) return false;
        }
        return true;
    }

    Runtime* runtime_;
    std::string name_;
    Transform transform_;
    ComponentList components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool destroyQueued_ = false;  // in the runtime's destroy queue
    bool finalized_ = false;      // OnDestroy of its components has run
    std::size_t ownerIndex_ = 0;  // its place in the runtime's list of owned objects
    bool persistent_ = false;
    int sceneIndex_ = -1;
};

}  // namespace engine
