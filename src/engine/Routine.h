#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
struct RoutineTask;

// A resumable routine: a C++20 coroutine started on an owning component with StartRoutine.
// Write routines as member functions or free functions taking their arguments by value, never
// as capturing lambdas or with reference parameters, and keep every co_await a statement of its
// own (co_await WaitSeconds(t);). Hold other objects across a wait through Ref.
// g++ 12 destroys temporaries of a co_await expression twice when they own something, so a wait
// whose predicate captures anything is built as a named local first:
//     auto ready = WaitUntil([box] { return !box; });
//     co_await ready;
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

enum class WaitKind { None, Child, NextFrame, Seconds, RealSeconds, Until };

// What a routine waits for. Every wait lasts at least until the next frame.
struct Wait {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0.0;
    std::function<bool()> until;

    bool await_ready() const noexcept { return false; }
    // Hands itself over to the task: nothing reads this awaiter after the suspension.
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Awaiting another routine runs it at once, inside the same task; the awaiting routine goes on
// when it ends (at once when it ends without waiting).
struct ChildAwait {
    Routine child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct Routine::promise_type {
    RoutineTask* task = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    Wait await_transform(Wait w) { return w; }
    ChildAwait await_transform(Routine r) { return ChildAwait{std::move(r)}; }
};

inline Wait NextFrame() {
    return Wait{WaitKind::NextFrame, 0.0, {}};
}
// Scaled game time; a wait of 0 lasts one frame.
inline Wait WaitSeconds(double seconds) {
    return Wait{WaitKind::Seconds, seconds, {}};
}
// Unscaled time.
inline Wait WaitRealSeconds(double seconds) {
    return Wait{WaitKind::RealSeconds, seconds, {}};
}
// Checked once a frame from the next frame on.
Wait WaitUntil(std::function<bool()> predicate);
Wait WaitWhile(std::function<bool()> predicate);

// A weak handle to a started routine. Empty when the routine ended inside its start call.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

private:
    friend class Scheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    std::weak_ptr<RoutineTask> task_;
};

// One started routine and the stack of routines it awaits.
struct RoutineTask {
    Component* owner = nullptr;
    std::vector<Routine::Handle> stack;
    Wait wait;
    std::int64_t waitFrame = 0;
    std::int64_t resumeTicks = 0;
    bool running = false;
    bool killed = false;
    bool finished = false;
};

// Runs the routines of a runtime, in start order.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(const RoutineHandle& handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over; routines started meanwhile wait for the next frame.
    void ResumeDue();
    void Compact();
    std::size_t Count() const;

    // Set by waits while a routine suspends.
    void SetWait(RoutineTask& task, Wait&& wait);
    void PushChild(RoutineTask& task, Routine::Handle child);

private:
    void Advance(RoutineTask& task);
    void Kill(RoutineTask& task);
    void Finish(RoutineTask& task);
    bool IsDue(RoutineTask& task);
    bool PredicateHolds(RoutineTask& task);

    std::vector<std::shared_ptr<RoutineTask>> tasks_;
    // Tasks finished since the list was last compacted: none, and there is nothing to remove.
    std::size_t finishedSinceCompact_ = 0;
    // While ResumeDue walks the list nothing is removed from it, so the tasks it reads stay alive
    // without a hold of their own; a compaction asked for meanwhile waits for the walk's end.
    bool resuming_ = false;
};

}  // namespace engine
