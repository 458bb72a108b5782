#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace engine {

// A part of the program that takes part in every frame without being a component: the window's
// event pump, interface event delivery, drawing.
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    virtual void OnPoll() {}   // before the frame's input is applied (feed Input here)
    virtual void OnInput() {}  // after the input is applied (deliver interface events here)
    virtual void OnDraw() {}   // after LateUpdate
};

// A background scene load: activates on a later frame once allowed.
struct SceneLoad {
    int index = -1;
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0.0f;
    int framesLeft = 0;
};

// The scene and component runtime. One runtime is current at a time; the free functions below
// act on it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return current_; }

    // One frame: time, input, main-thread callbacks, Start, Update, routines, LateUpdate,
    // drawing, end-of-frame destruction and scene loads.
    void Step(double unscaledDeltaSeconds);

    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Builds a copy of the template under `parent`; Awake and OnEnable run when it is complete.
    Object* Instantiate(const Template& t, Object* parent = nullptr);
    void Destroy(Object* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object& object);

    const std::vector<Object*>& roots() const { return roots_; }
    Object* FindObject(std::string_view name) const;  // active objects only
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Object* root : roots_) {
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* root : roots_) {
            for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                out.push_back(t);
        }
        return out;
    }

    void RegisterScene(int index, std::string name, std::function<void(Runtime&)> build);
    // Replaces the scene at the end of this frame; persistent objects stay.
    void LoadScene(int index);
    std::shared_ptr<SceneLoad> LoadSceneAsync(int index, int frames = 2);
    int activeScene() const { return activeScene_; }
    std::string sceneName(int index) const;

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }
    void AddSystem(FrameSystem* system);
    void RemoveSystem(FrameSystem* system);
    std::size_t objectCount() const { return objects_.size(); }

    // Holds Awake/OnEnable of everything created until the outermost scope closes.
    class BuildScope {
    public:
        explicit BuildScope(Runtime& r) : runtime_(r) { ++runtime_.buildDepth_; }
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Runtime& runtime_;
    };

private:
    friend class Object;
    friend class Transform;
    friend class Component;
    struct SceneEntry {
        int index;
        std::string name;
        std::function<void(Runtime&)> build;
    };
    struct PendingLoad {
        std::shared_ptr<SceneLoad> load;
        std::int64_t askedOn;  // the frame count when it was asked for
    };

    void AttachComponent(Object& object, std::unique_ptr<Component> component);
    void Refresh(Component& c);
    void SetLive(Component& c, bool live);
    void SetActive(Object& object, bool active);
    void PropagateActive(Object& root);
    void Reparent(Object& object, Transform* newParent);
    void MarkDestroying(Object& object);
    void RunStarts();
    void RunUpdates(bool late);
    void EndOfFrame();
    void DestroyPending();
    void FinalizeTree(Object& object);
    void FinalizeComponent(Component& c);
    void PerformSceneLoad(int index);
    bool HasScene(int index) const;
    void RemoveFinalized();
    void DestroyEverything();

    TimeState time_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
    std::vector<Object*> finalized_;         // finalized this frame, freed by RemoveFinalized
    std::vector<Transform*> finalizeStack_;  // the children FinalizeTree still has to visit
    std::vector<Ref<Object>> changedStack_;  // PropagateActive's objects, then their components
    std::vector<Ref<Component>> refreshStack_;
    // For each of the two update passes (Update, LateUpdate), the live components in creation
    // order that it visits: those not yet found to have no method of their own for it. A
    // component that stops being live leaves a hole (null) that keeps its place, so a teardown in
    // creation order shifts nothing; the holes are squeezed out once they are half the list.
    // A component found without the pass's method leaves its hole too, so the pass never reads
    // it again.
    struct LiveEntry {
        std::uint64_t seq;
        Component* component;
    };
    struct PassList {
        std::vector<LiveEntry> entries;
        std::size_t holes = 0;
    };
    void Enter(PassList& list, Component& c, std::size_t& slot);
    void Leave(PassList& list, Component& c, std::size_t& slot);
    void Squeeze(PassList& list, int pass);
    PassList passes_[2];
    std::uint64_t liveVersion_ = 0;  // changes whenever entries move
    std::uint64_t nextSeq_ = 1;
    std::vector<Component*> startQueue_;
    std::size_t startsDue_ = 0;  // the part of startQueue_ that starts in this frame
    std::vector<Component*> startBatch_;
    std::vector<Ref<Component>> refreshQueue_;
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    std::vector<Object*> destroyBatch_;  // the round being destroyed; capacity is kept
    std::vector<Component*> destroyComponentBatch_;
    std::vector<FrameSystem*> systems_;
    std::vector<SceneEntry> scenes_;
    std::vector<PendingLoad> sceneLoads_;
    int pendingScene_ = -1;
    int activeScene_ = -1;
    int buildDepth_ = 0;
    bool componentsDirty_ = false;
    Runtime* previous_ = nullptr;
    static inline Runtime* current_ = nullptr;  // read on every wait and clock query: kept inline
};

// The current runtime's operations; they log and do nothing when no runtime exists.
Object* CreateObject(std::string name, Object* parent = nullptr);
Object* Instantiate(const Template& t, Object* parent = nullptr);
void Destroy(Object* object);
void Destroy(Component* component);
void DontDestroyOnLoad(Object& object);
void LoadScene(int index);
std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Runtime* r = Runtime::Current();
    return r == nullptr ? nullptr : r->FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
