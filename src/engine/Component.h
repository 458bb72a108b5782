#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {

// The component types that lookups ask for most, found by a tag instead of a dynamic_cast. Only a
// final class takes a kind of its own (its constructor sets it), so the kind names its exact type.
enum class ComponentKind : std::uint8_t { Other, RectTransform, Canvas };

// A behaviour attached to an object. The runtime calls Awake once when the object is first active
// in the hierarchy, OnEnable/OnDisable when the component becomes live (enabled on an active
// object) or stops being live, Start before its first Update, Update and LateUpdate once a frame
// while live, and OnDestroy when it is removed.
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;
    // Components come from slabs (engine/Slabs.h); the size is that of the component's own type.
    static void* operator new(std::size_t size);
    static void operator delete(void* place, std::size_t size);

    Object& object() const { return *object_; }
    Transform& transform() const { return object_->transform(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // Runs the routine's first segment now. Refused (logged, empty handle) while the object is
    // not active in the hierarchy.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const {
        return object_->GetComponent<T>();
    }

protected:
    explicit Component(ComponentKind kind) : kind_(kind) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base forms mark the component, so the runtime stops calling what does nothing.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMessage(std::string_view /*name*/) {}

private:
    friend class Runtime;
    friend class Object;
    friend class Scheduler;

    Object* object_ = nullptr;
    ComponentKind kind_ = ComponentKind::Other;
    std::uint64_t seq_ = 0;             // creation order
    std::size_t liveSlot_[2] = {0, 0};  // where it last stood in the runtime's pass lists (a hint)
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;      // OnDestroy called
    bool refreshQueued_ = false;  // waits for the end of a build
    bool noUpdate_ = false;       // Update is the base one
    bool noLateUpdate_ = false;
    std::vector<std::shared_ptr<RoutineTask>> routines_;  // running ones, in start order
};

}  // namespace engine
