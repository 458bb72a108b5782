#include "engine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

Scheduler* CurrentScheduler() {
    Runtime* r = Runtime::Current();
    return r == nullptr ? nullptr : &r->scheduler();
}

std::string OwnerName(const RoutineTask& t) {
    return t.owner == nullptr ? std::string("?") : t.owner->object().name();
}

}  // namespace

Wait WaitUntil(std::function<bool()> predicate) {
    return Wait{WaitKind::Until, 0.0, std::move(predicate)};
}
Wait WaitWhile(std::function<bool()> predicate) {
    if (!predicate) return WaitUntil({});
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

void Wait::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    Scheduler* s = CurrentScheduler();
    if (task != nullptr && s != nullptr) s->SetWait(*task, std::move(*this));
}

void ChildAwait::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    Scheduler* s = CurrentScheduler();
    // Release moves the frame from this awaiter to the task's stack; otherwise both would destroy
    // it. The child does not run here: Advance resumes it once the parent has suspended.
    if (task != nullptr && s != nullptr) s->PushChild(*task, child.Release());
}

bool RoutineHandle::IsRunning() const {
    auto t = task_.lock();
    return t && !t->finished && !t->killed;
}

Scheduler::~Scheduler() {
    // Owners are gone by now; only the frames are left to free.
    for (auto& t : tasks_) {
        if (t->finished) continue;
        t->finished = true;
        std::vector<Routine::Handle> stack = std::move(t->stack);
        t->stack.clear();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            it->destroy();
    }
}

void Scheduler::SetWait(RoutineTask& task, Wait&& wait) {
    Runtime* r = Runtime::Current();
    task.wait.kind = wait.kind;
    task.wait.seconds = wait.seconds;
    // Most waits carry no predicate, and the task holds none while its routine runs.
    if (wait.until || task.wait.until) task.wait.until = std::move(wait.until);
    task.waitFrame = r == nullptr ? 0 : r->time().frame();
    if (r != nullptr && wait.kind == WaitKind::Seconds) {
        task.resumeTicks = r->time().scaledTicks() + TimeState::ToTicks(wait.seconds);
    } else if (r != nullptr && wait.kind == WaitKind::RealSeconds) {
        task.resumeTicks = r->time().unscaledTicks() + TimeState::ToTicks(wait.seconds);
    }
}

void Scheduler::PushChild(RoutineTask& task, Routine::Handle child) {
    child.promise().task = &task;
    task.stack.push_back(child);
    task.wait = Wait{WaitKind::Child, 0.0, {}};
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    auto task = std::make_shared<RoutineTask>();
    task->owner = &owner;
    Routine::Handle h = routine.Release();
    h.promise().task = task.get();
    task->stack.push_back(h);
    // Listed with owner and scheduler before the first segment runs, so a StopAll on the owner
    // from inside that segment finds it.
    owner.routines_.push_back(task);
    tasks_.push_back(task);
    Advance(*task);
    if (task->finished) return {};
    return RoutineHandle(task);
}

void Scheduler::Advance(RoutineTask& task) {
    task.running = true;
    while (!task.killed && !task.stack.empty()) {
        Routine::Handle h = task.stack.back();
        // No wait until the routine sets one; a predicate left from the last wait goes now.
        task.wait.kind = WaitKind::None;
        task.wait.seconds = 0.0;
        if (task.wait.until) task.wait.until = nullptr;
        h.resume();
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                Log::Error("Routine on '" + OwnerName(task) + "' failed: " + e.what());
            } catch (...) {
                Log::Error("Routine on '" + OwnerName(task) + "' failed");
            }
            task.killed = true;
            break;
        }
        if (h.done()) {
            task.stack.pop_back();
            h.destroy();
            continue;  // the awaiting routine goes on at once
        }
        if (task.wait.kind == WaitKind::Child) continue;  // run the awaited routine's first segment
        break;
    }
    task.running = false;
    if (task.killed || task.stack.empty()) Finish(task);
}

void Scheduler::Finish(RoutineTask& task) {
    if (task.finished) return;
    // Marked and unlinked before any frame is freed: a local's destructor may stop this routine
    // again, deactivate its owner or start other routines.
    task.finished = true;
    ++finishedSinceCompact_;
    if (task.owner != nullptr) {
        auto& list = task.owner->routines_;
        list.erase(
            std::remove_if(list.begin(), list.end(), [&task](const auto& t) { return t.get() == &task; }),
            list.end());
    }
    std::vector<Routine::Handle> stack = std::move(task.stack);
    task.stack.clear();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        it->destroy();
}

void Scheduler::Kill(RoutineTask& task) {
    if (task.finished) return;
    task.killed = true;
    // A routine that is running now ends at its next wait; its frames cannot be destroyed under it.
    if (!task.running) Finish(task);
}

void Scheduler::Stop(const RoutineHandle& handle) {
    if (auto t = handle.task_.lock()) Kill(*t);
}

void Scheduler::StopAll(const Component& owner) {
    if (owner.routines_.empty()) return;
    // A copy: stopping runs destructors that may start or stop routines of this owner.
    const std::vector<std::shared_ptr<RoutineTask>> tasks = owner.routines_;
    for (const auto& t : tasks)
        Kill(*t);
}

bool Scheduler::IsDue(RoutineTask& task) {
    Runtime* r = Runtime::Current();
    if (r == nullptr) return false;
    const TimeState& time = r->time();
    if (time.frame() <= task.waitFrame) return false;
    switch (task.wait.kind) {
        case WaitKind::None:
        case WaitKind::Child:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return time.scaledTicks() >= task.resumeTicks;
        case WaitKind::RealSeconds:
            return time.unscaledTicks() >= task.resumeTicks;
        case WaitKind::Until:
            return PredicateHolds(task);
    }
    return true;
}

bool Scheduler::PredicateHolds(RoutineTask& task) {
    if (!task.wait.until) return true;
    // The predicate may end its own owner; the frames it reads stay until it returns.
    bool ready = false;
    task.running = true;
    try {
        ready = task.wait.until();
    } catch (const std::exception& e) {
        Log::Error("Routine wait on '" + OwnerName(task) + "' failed: " + e.what());
        task.killed = true;
    } catch (...) {
        Log::Error("Routine wait on '" + OwnerName(task) + "' failed");
        task.killed = true;
    }
    task.running = false;
    if (task.killed) {
        Finish(task);
        return false;
    }
    return ready;
}

void Scheduler::ResumeDue() {
    // Nothing leaves the list during the walk (see resuming_), so each task stays alive while the
    // game's code runs, even when a routine starts others and the list grows.
    struct Walk {
        bool& flag;
        explicit Walk(bool& f) : flag(f) { flag = true; }
        ~Walk() { flag = false; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
    };
    {
        const Walk walk(resuming_);
        const std::size_t count = tasks_.size();
        for (std::size_t i = 0; i < count; ++i) {
            RoutineTask& task = *tasks_[i];
            if (task.finished || task.killed || task.running) continue;
            if (!IsDue(task)) continue;
            if (!task.finished && !task.killed) Advance(task);
        }
    }
    Compact();
}

void Scheduler::Compact() {
    if (resuming_ || finishedSinceCompact_ == 0) return;
    finishedSinceCompact_ = 0;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->finished; }),
                 tasks_.end());
}

// Finished tasks stay in the list until Compact, so its size would count too many.
std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t->finished; }));
}

}  // namespace engine
