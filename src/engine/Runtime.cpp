#include "engine/Runtime.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace engine {
namespace {

// Calls one of a component's callbacks; an exception is logged and goes no further. Inline: the
// update passes make one call per component and frame.
template <class Fn>
[[gnu::always_inline]] inline void Guarded(Component& c, const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of a component on '" + c.object().name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of a component on '" + c.object().name() + "' failed");
    }
}

constexpr int kMaxDestroyRounds = 16;

// Teardown walks lists of objects far larger than the caches: the one a few places ahead is
// fetched while this one is handled.
constexpr std::size_t kFetchAhead = 8;
inline void FetchAhead(const std::vector<Object*>& list, std::size_t i) {
    if (i + kFetchAhead >= list.size()) return;
    const char* at = reinterpret_cast<const char*>(list[i + kFetchAhead]);
    for (std::size_t line = 0; line < sizeof(Object); line += 64)
        __builtin_prefetch(at + line);
}

}  // namespace

Runtime::Runtime() : previous_(current_) {
    current_ = this;
}

Runtime::~Runtime() {
    DestroyEverything();
    if (current_ == this) current_ = previous_;
}

Runtime::BuildScope::~BuildScope() {
    // Only the outermost scope goes on: a template instantiated while a scene builds takes the
    // depth from 2 to 1, and its components stay queued until the scene stands.
    if (--runtime_.buildDepth_ > 0) return;
    // Awake and OnEnable in creation order, once the whole tree stands.
    auto queue = std::move(runtime_.refreshQueue_);
    runtime_.refreshQueue_.clear();
    for (Ref<Component>& ref : queue) {
        Component* c = ref.get();
        if (c == nullptr) continue;
        c->refreshQueued_ = false;
        runtime_.Refresh(*c);
    }
}

void Runtime::Step(double unscaledDeltaSeconds) {
    time_.Advance(unscaledDeltaSeconds);
    // What becomes live from here on, input and callbacks included, starts on the next frame.
    startsDue_ = startQueue_.size();
    // A copy, as a system may add or remove systems while it is called. One removed during the
    // loop is still called in it, so it must live until the loop ends.
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->OnPoll();
    Input::BeginFrame();
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->OnInput();
    MainThread::RunDue(time_.unscaledTime());
    RunStarts();
    RunUpdates(false);
    // Between the two update passes, so LateUpdate sees what routines changed in this frame.
    scheduler_.ResumeDue();
    RunUpdates(true);
    for (FrameSystem* s : std::vector<FrameSystem*>(systems_))
        s->OnDraw();
    EndOfFrame();
}

Object& Runtime::CreateObject(std::string name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
    Object& o = *objects_.back();
    // The object's place in objects_, which RemoveFinalized relies on to free it without a search.
    o.ownerIndex_ = objects_.size() - 1;
    o.sceneIndex_ = activeScene_;
    // Listed as a root first: Reparent expects an object without a parent to be in roots_.
    roots_.push_back(&o);
    if (parent != nullptr) o.transform_.SetParent(&parent->transform_, false);
    return o;
}

Object* Runtime::Instantiate(const Template& t, Object* parent) {
    if (!t) {
        Log::Error("Instantiate of an empty template '" + t.name + "'");
        return nullptr;
    }
    // Holds back Awake and OnEnable until this function returns, or longer inside another scope.
    // If the build throws a std::exception, the objects made so far stay and the root is still
    // returned.
    BuildScope scope(*this);
    Object& root = CreateObject(t.name, parent);
    try {
        t.build(root);
    } catch (const std::exception& e) {
        Log::Error("Template '" + t.name + "' failed to build: " + e.what());
    }
    return &root;
}

void Runtime::AttachComponent(Object& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = &object;
    c.seq_ = nextSeq_++;
    // Most objects carry a few components: room for them at once spares the regrowths.
    if (object.components_.empty()) object.components_.reserve(4);
    object.components_.push_back(std::move(component));
    if (object.destroying_) {
        c.destroying_ = true;
        if (object.finalized_) {
            // Too late for any callback: it goes with its object.
            c.destroyed_ = true;
            c.MarkDead();
            componentsDirty_ = true;
        }
        return;
    }
    Refresh(c);
}

// Makes at most one callback a pass. A new, enabled component on an active object takes Awake in
// the first pass and OnEnable in the second, and returns in the third; the limit stops callbacks
// that keep switching the state.
void Runtime::Refresh(Component& c) {
    // Callbacks may change the state again, so settle it in a few passes.
    for (int pass = 0; pass < 4; ++pass) {
        if (c.destroyed_) return;
        const Object& o = *c.object_;
        const bool active = o.activeInHierarchy_ && !o.destroying_ && !c.destroying_;
        // An inactive object stops the routines; a component that is merely disabled keeps them,
        // since enabled_ is not part of active.
        if (!active) scheduler_.StopAll(c);
        const bool want = active && c.enabled_;
        if (buildDepth_ > 0 && ((active && !c.awoken_) || (want && !c.live_))) {
            // Awake and OnEnable wait until the whole tree stands; switching off does not.
            if (!c.refreshQueued_) {
                c.refreshQueued_ = true;
                refreshQueue_.emplace_back(&c);
            }
            return;
        }
        if (active && !c.awoken_) {
            // The flag changes before the callback, so a nested Refresh from inside it does not
            // make the same call again.
            c.awoken_ = true;
            Guarded(c, "Awake", [&] { c.Awake(); });
            continue;
        }
        if (want && !c.live_) {
            SetLive(c, true);
            // Start comes once in a component's life, so switching it off and on again later
            // queues nothing; startQueued_ prevents a double entry.
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                startQueue_.push_back(&c);
            }
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
            continue;
        }
        if (!want && c.live_) {
            SetLive(c, false);
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
            continue;
        }
        return;
    }
}

void Runtime::SetActive(Object& object, bool active) {
    if (object.destroying_ || object.activeSelf_ == active) return;
    object.activeSelf_ = active;
    PropagateActive(object);
}

void Runtime::PropagateActive(Object& root) {
    // The changed objects and then each one's components go on stacks that nested calls (from the
    // callbacks) share: each call reads its own part by index and drops it at the end.
    const std::size_t changedFrom = changedStack_.size();
    auto visit = [&](auto&& self, Object& o) -> void {
        const Transform* p = o.transform_.parent();
        const bool now = o.activeSelf_ && (p == nullptr || p->object().activeInHierarchy_);
        if (now == o.activeInHierarchy_) return;  // nothing below changes either
        o.activeInHierarchy_ = now;
        changedStack_.emplace_back(&o);
        for (Transform* child : o.transform_.children())
            self(self, child->object());
    };
    visit(visit, root);
    const std::size_t changedTo = changedStack_.size();
    for (std::size_t i = changedFrom; i < changedTo; ++i) {
        Object* o = changedStack_[i].get();
        if (o == nullptr) continue;
        const std::size_t compsFrom = refreshStack_.size();
        for (const auto& c : o->components_)
            refreshStack_.emplace_back(c.get());
        const std::size_t compsTo = refreshStack_.size();
        for (std::size_t k = compsFrom; k < compsTo; ++k) {
            if (Component* c = refreshStack_[k].get()) Refresh(*c);
        }
        refreshStack_.resize(compsFrom);
    }
    changedStack_.resize(changedFrom);
}

void Runtime::Reparent(Object& object, Transform* newParent) {
    Transform& t = object.transform_;
    if (t.parent_ == nullptr) {
        // Searched from the end: an object just made is the last root, so making a child costs
        // nothing per root.
        auto it = std::find(roots_.rbegin(), roots_.rend(), &object);
        if (it != roots_.rend()) roots_.erase(std::next(it).base());
    } else {
        t.DetachFromParent();
    }
    if (newParent == nullptr) {
        roots_.push_back(&object);
        object.sceneIndex_ = activeScene_;
        object.persistent_ = false;
    } else {
        t.parent_ = newParent;
        newParent->children_.push_back(&t);
        if (newParent->object().destroying_) Destroy(&object);  // goes with its new parent
    }
    // Dying with its old parent: it still dies at the end of this frame, wherever it went.
    if (object.destroying_ && !object.finalized_ && !object.destroyQueued_) {
        object.destroyQueued_ = true;
        destroyQueue_.push_back(&object);
    }
    PropagateActive(object);
}

// No component callback runs and nothing is freed yet: the tree is marked, its routines stop, and
// pointers and Refs stay usable until DestroyPending. The top object alone is queued, as
// FinalizeTree reaches the rest. Repeated calls do nothing.
void Runtime::Destroy(Object* object) {
    if (object == nullptr || object->destroying_) return;
    MarkDestroying(*object);
    object->destroyQueued_ = true;
    destroyQueue_.push_back(object);
}

void Runtime::MarkDestroying(Object& object) {
    object.destroying_ = true;
    for (const auto& c : object.components_) {
        c->destroying_ = true;
        scheduler_.StopAll(*c);
    }
    for (Transform* child : object.transform_.children()) {
        if (!child->object().destroying_) MarkDestroying(child->object());
    }
}

void Runtime::Destroy(Component* component) {
    if (component == nullptr || component->destroying_) return;
    component->destroying_ = true;
    scheduler_.StopAll(*component);
    destroyComponentQueue_.push_back(component);
}

void Runtime::DontDestroyOnLoad(Object& object) {
    if (object.transform_.parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only keeps root objects; '" + object.name() + "' is a child");
        return;
    }
    // PerformSceneLoad spares roots with this flag; DestroyEverything does not.
    object.persistent_ = true;
    object.sceneIndex_ = -1;
}

Object* Runtime::FindObject(std::string_view name) const {
    for (Object* root : roots_) {
        Object* found = nullptr;
        root->VisitTree(false, [&](const Object& o) {
            if (o.name() == name) found = const_cast<Object*>(&o);
            return found == nullptr;
        });
        if (found != nullptr) return found;
    }
    return nullptr;
}

void Runtime::RunStarts() {
    // With 5 queued when the step began and 2 added by input since, the first 5 are taken now and
    // the 2 stay for the next frame.
    const auto due = static_cast<std::ptrdiff_t>(std::min(startsDue_, startQueue_.size()));
    std::vector<Component*>& queue = startBatch_;
    queue.assign(startQueue_.begin(), startQueue_.begin() + due);
    startQueue_.erase(startQueue_.begin(), startQueue_.begin() + due);
    startsDue_ = 0;
    for (Component* c : queue) {
        // Cleared before the checks, so that Refresh can queue a component skipped here when it
        // goes live again.
        c->startQueued_ = false;
        if (c->destroying_ || c->destroyed_ || c->started_) continue;
        if (!c->live_) continue;  // queued again when it becomes live
        c->started_ = true;
        Guarded(*c, "Start", [&] { c->Start(); });
    }
}

namespace {

// The entry of `seq` in a list sorted by creation order, found from the hint first.
template <class Entries>
auto FindEntry(Entries& entries, std::uint64_t seq, std::size_t& slot) {
    if (slot < entries.size() && entries[slot].seq == seq)
        return entries.begin() + static_cast<std::ptrdiff_t>(slot);
    auto at = std::lower_bound(entries.begin(), entries.end(), seq,
                               [](const auto& e, std::uint64_t s) { return e.seq < s; });
    slot = static_cast<std::size_t>(at - entries.begin());
    return at;
}

}  // namespace

void Runtime::Enter(PassList& list, Component& c, std::size_t& slot) {
    const auto at = FindEntry(list.entries, c.seq_, slot);
    if (at != list.entries.end() && at->seq == c.seq_) {
        // Back into its own hole.
        if (at->component == nullptr) --list.holes;
        at->component = &c;
        return;
    }
    // Mostly at the end: components go live in creation order.
    list.entries.insert(at, LiveEntry{c.seq_, &c});
    ++liveVersion_;
}

void Runtime::Leave(PassList& list, Component& c, std::size_t& slot) {
    const auto at = FindEntry(list.entries, c.seq_, slot);
    if (at == list.entries.end() || at->seq != c.seq_ || at->component == nullptr) return;
    at->component = nullptr;
    ++list.holes;
}

void Runtime::Squeeze(PassList& list, int pass) {
    if (list.holes * 2 <= list.entries.size()) return;
    std::size_t kept = 0;
    for (const LiveEntry& e : list.entries) {
        if (e.component == nullptr) continue;
        e.component->liveSlot_[pass] = kept;
        list.entries[kept++] = e;
    }
    list.entries.resize(kept);
    list.holes = 0;
    ++liveVersion_;
}

void Runtime::SetLive(Component& c, bool live) {
    c.live_ = live;
    for (int pass = 0; pass < 2; ++pass) {
        PassList& list = passes_[pass];
        const bool none = pass == 0 ? c.noUpdate_ : c.noLateUpdate_;
        if (!live) {
            Leave(list, c, c.liveSlot_[pass]);
            Squeeze(list, pass);
        } else if (!none) {
            Enter(list, c, c.liveSlot_[pass]);
        }
    }
}

void Runtime::RunUpdates(bool late) {
    // Visits the live components in creation order, as they stand when each one's turn comes:
    // one that goes live during the pass is visited when it lies ahead; one created during the
    // pass waits for its Start on the next frame.
    const int pass = late ? 1 : 0;
    PassList& list = passes_[pass];
    const std::uint64_t created = nextSeq_;
    std::uint64_t version = liveVersion_;
    std::uint64_t last = 0;
    std::size_t i = 0;
    for (;;) {
        if (version != liveVersion_) {
            version = liveVersion_;
            i = static_cast<std::size_t>(
                std::upper_bound(list.entries.begin(), list.entries.end(), last,
                                 [](std::uint64_t seq, const LiveEntry& e) { return seq < e.seq; }) -
                list.entries.begin());
        }
        if (i >= list.entries.size()) break;
        const std::size_t at = i++;
        const LiveEntry entry = list.entries[at];
        if (entry.seq >= created) break;
        last = entry.seq;
        Component* c = entry.component;
        if (c == nullptr || !c->started_ || c->destroying_) continue;
        if (late) {
            Guarded(*c, "LateUpdate", [&] { c->LateUpdate(); });
        } else {
            Guarded(*c, "Update", [&] { c->Update(); });
        }
        // Found to have none of its own: it leaves this pass's list while its entry stands
        // where it was.
        const bool none = late ? c->noLateUpdate_ : c->noUpdate_;
        if (none && version == liveVersion_ && at < list.entries.size() && list.entries[at].component == c) {
            list.entries[at].component = nullptr;
            ++list.holes;
        }
    }
    Squeeze(list, pass);
}

void Runtime::FinalizeComponent(Component& c) {
    if (c.destroyed_) return;
    c.destroying_ = true;
    scheduler_.StopAll(c);
    if (c.live_) {
        SetLive(c, false);
        Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }
    // OnDestroy answers Awake: a component that was never awoken gets none.
    if (c.awoken_) Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
    scheduler_.StopAll(c);  // in case OnDisable or OnDestroy started one
    // Set after the callbacks, so Refs to the component still work inside them. The memory stays
    // until DestroyPending has unlinked it.
    c.destroyed_ = true;
    c.MarkDead();
    componentsDirty_ = true;
}

void Runtime::FinalizeTree(Object& object) {
    if (object.finalized_) return;
    // The children as they stand now, on a stack the nested calls share (read by index: the
    // nested calls may grow it), so that no object needs a copy of its own.
    const std::size_t from = finalizeStack_.size();
    const std::vector<Transform*>& children = object.transform_.children();
    finalizeStack_.insert(finalizeStack_.end(), children.begin(), children.end());
    const std::size_t to = finalizeStack_.size();
    for (std::size_t i = from; i < to; ++i)
        FinalizeTree(finalizeStack_[i]->object());
    finalizeStack_.resize(from);
    for (std::size_t i = 0; i < object.components_.size(); ++i)
        FinalizeComponent(*object.components_[i]);
    object.finalized_ = true;
    finalized_.push_back(&object);
    object.MarkDead();
}

void Runtime::RemoveFinalized() {
    // One pass over each list, whatever the number of objects that go.
    bool rootsChanged = false;
    std::vector<Transform*> prunedParents;
    for (std::size_t i = 0; i < finalized_.size(); ++i) {
        FetchAhead(finalized_, i);
        Object* o = finalized_[i];
        // A child made under a dying object during OnDestroy goes on as a root until its own turn.
        for (Transform* child : o->transform_.children()) {
            if (child->object().finalized_) continue;
            child->parent_ = nullptr;
            child->ForgetWorld();
            roots_.push_back(&child->object());
        }
        Transform* p = o->transform_.parent();
        if (p == nullptr) {
            rootsChanged = true;
        } else if (!p->object().finalized_ && !p->pruneChildren_) {
            p->pruneChildren_ = true;
            prunedParents.push_back(p);
        }
    }
    auto finalized = [](const Object* o) { return o->finalized_; };
    if (rootsChanged) roots_.erase(std::remove_if(roots_.begin(), roots_.end(), finalized), roots_.end());
    for (Transform* p : prunedParents) {
        p->pruneChildren_ = false;
        auto& list = p->children_;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const Transform* t) { return t->object().finalized_; }),
                   list.end());
    }
    // Freed last, each swapped with the last owned object: no pass over the others.
    for (std::size_t i = 0; i < finalized_.size(); ++i) {
        FetchAhead(finalized_, i);
        // The one it is swapped with, when a whole scene goes.
        if (objects_.size() > kFetchAhead)
            __builtin_prefetch(&objects_[objects_.size() - 1 - kFetchAhead]->ownerIndex_);
        Object* o = finalized_[i];
        const std::size_t at = o->ownerIndex_;
        if (at + 1 != objects_.size()) {
            std::swap(objects_[at], objects_.back());
            objects_[at]->ownerIndex_ = at;
        }
        objects_.pop_back();
    }
    finalized_.clear();
}

void Runtime::DestroyPending() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (destroyQueue_.empty() && destroyComponentQueue_.empty()) return;
        // Swapped with kept buffers: freeing a large one makes the allocator sweep all its small
        // free chunks, which costs more than the teardown itself.
        std::vector<Object*>& objects = destroyBatch_;
        objects.clear();
        objects.swap(destroyQueue_);
        std::vector<Component*>& comps = destroyComponentBatch_;
        comps.clear();
        comps.swap(destroyComponentQueue_);

        std::vector<Component*> freeComponents;
        for (Component* c : comps) {
            if (c->object_->destroying_) continue;  // goes with its object
            FinalizeComponent(*c);
            freeComponents.push_back(c);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            FetchAhead(objects, i);
            FinalizeTree(*objects[i]);
        }
        // What was queued meanwhile and has already gone with a tree is freed below.
        destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                           [](const Object* o) { return o->finalized_; }),
                            destroyQueue_.end());
        destroyComponentQueue_.erase(
            std::remove_if(destroyComponentQueue_.begin(), destroyComponentQueue_.end(),
                           [](const Component* c) { return c->destroyed_; }),
            destroyComponentQueue_.end());

        // Unlink everything that goes before anything is freed.
        if (componentsDirty_) {
            startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                             [](const Component* c) { return c->destroyed_; }),
                              startQueue_.end());
            componentsDirty_ = false;
        }
        scheduler_.Compact();
        for (Component* c : freeComponents) {
            auto& list = c->object_->components_;
            list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
                       list.end());
        }
        RemoveFinalized();
    }
    if (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        Log::Error("Destruction did not settle: OnDestroy keeps destroying; the rest goes next frame");
    }
}

void Runtime::EndOfFrame() {
    DestroyPending();
    for (PendingLoad& pending : sceneLoads_) {
        SceneLoad* load = pending.load.get();
        if (load->isDone) continue;
        // A load of 3 frames asked for during frame 10 reaches 0 at the end of frame 12 and can go
        // ahead then. One of 1 frame reaches 0 in frame 10 but waits for the end of frame 11.
        if (load->framesLeft > 0) --load->framesLeft;
        load->progress = load->framesLeft > 0 ? 0.5f : 0.9f;
        // Never inside the frame that asked for it.
        const bool later = time_.frame() > pending.askedOn;
        // One scene a frame: a LoadScene request or an earlier load in the list goes first, and
        // this one tries again next frame.
        if (load->framesLeft == 0 && later && load->allowSceneActivation && pendingScene_ < 0) {
            pendingScene_ = load->index;
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    sceneLoads_.erase(std::remove_if(sceneLoads_.begin(), sceneLoads_.end(),
                                     [](const PendingLoad& p) { return p.load->isDone; }),
                      sceneLoads_.end());
    if (pendingScene_ >= 0) {
        const int index = pendingScene_;
        // Cleared first, so a LoadScene called from OnDestroy or from the build is kept for the
        // end of the next frame.
        pendingScene_ = -1;
        PerformSceneLoad(index);
    }
}

void Runtime::RegisterScene(int index, std::string name, std::function<void(Runtime&)> build) {
    for (SceneEntry& s : scenes_) {
        if (s.index == index) {
            s.name = std::move(name);
            s.build = std::move(build);
            return;
        }
    }
    scenes_.push_back(SceneEntry{index, std::move(name), std::move(build)});
}

std::string Runtime::sceneName(int index) const {
    for (const SceneEntry& s : scenes_) {
        if (s.index == index) return s.name;
    }
    return {};
}

bool Runtime::HasScene(int index) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [&](const SceneEntry& s) { return s.index == index; });
}

void Runtime::LoadScene(int index) {
    if (!HasScene(index)) {
        Log::Error("LoadScene: no scene " + std::to_string(index));
        return;
    }
    // The load happens in EndOfFrame; of several calls before that, the last wins.
    pendingScene_ = index;
}

std::shared_ptr<SceneLoad> Runtime::LoadSceneAsync(int index, int frames) {
    auto load = std::make_shared<SceneLoad>();
    load->index = index;
    if (!HasScene(index)) {
        Log::Error("LoadSceneAsync: no scene " + std::to_string(index));
        return load;  // never done
    }
    load->framesLeft = frames < 1 ? 1 : frames;
    sceneLoads_.push_back(PendingLoad{load, time_.frame()});
    return load;
}

void Runtime::PerformSceneLoad(int index) {
    std::vector<Object*>& roots = destroyBatch_;
    roots.assign(roots_.begin(), roots_.end());
    for (std::size_t i = 0; i < roots.size(); ++i) {
        FetchAhead(roots, i);
        if (!roots[i]->persistent_) Destroy(roots[i]);
    }
    DestroyPending();
    activeScene_ = index;
    for (const SceneEntry& s : scenes_) {
        if (s.index != index) continue;
        Log::Info("Scene loaded: " + s.name);
        BuildScope scope(*this);
        try {
            s.build(*this);
        } catch (const std::exception& e) {
            Log::Error("Scene '" + s.name + "' failed to build: " + e.what());
        }
        return;
    }
}

void Runtime::DestroyEverything() {
    for (Object* root : std::vector<Object*>(roots_))
        Destroy(root);
    DestroyPending();
    objects_.clear();
    roots_.clear();
    finalized_.clear();
    for (PassList& list : passes_)
        list = PassList{};
}

void Runtime::AddSystem(FrameSystem* system) {
    // The pointer is kept but not owned: call RemoveSystem before the system is destroyed. Null
    // and repeats are ignored.
    if (system != nullptr && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) {
        systems_.push_back(system);
    }
}

void Runtime::RemoveSystem(FrameSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

Object* CreateObject(std::string name, Object* parent) {
    Runtime* r = Runtime::Current();
    if (r == nullptr) {
        Log::Error("CreateObject without a runtime");
        return nullptr;
    }
    return &r->CreateObject(std::move(name), parent);
}

Object* Instantiate(const Template& t, Object* parent) {
    Runtime* r = Runtime::Current();
    if (r == nullptr) {
        Log::Error("Instantiate without a runtime");
        return nullptr;
    }
    return r->Instantiate(t, parent);
}

void Destroy(Object* object) {
    // Goes to the object's own runtime, which need not be the current one.
    if (object != nullptr) object->runtime().Destroy(object);
}

void Destroy(Component* component) {
    if (component != nullptr) component->object().runtime().Destroy(component);
}

void DontDestroyOnLoad(Object& object) {
    object.runtime().DontDestroyOnLoad(object);
}

void LoadScene(int index) {
    if (Runtime* r = Runtime::Current()) r->LoadScene(index);
}

std::shared_ptr<SceneLoad> LoadSceneAsync(int index) {
    Runtime* r = Runtime::Current();
    // A load that is in no queue, so nothing moves it on; callers can poll it without a null
    // check.
    if (r == nullptr) return std::make_shared<SceneLoad>();
    return r->LoadSceneAsync(index);
}

}  // namespace engine
